#include "core/link/port_reasons.h"

#include "core/base/label_tables.h"

namespace rv38 {

namespace {

constexpr LabelTable L(std::string_view english, std::string_view chinese) {
    return LabelTable{{"", english, chinese}};
}

constexpr LabelTable kNoneChosen =
    L("No serial port is chosen. Choose the port the radio is connected to in the Communication Port window.",
      "尚未选择串口。请在“通讯端口”窗口中选择连接电台的端口。");
// "%1" stands for the port.
constexpr LabelTable kNotFound =
    L("The port %1 does not exist. Check that the programming cable is plugged in and choose its port in the "
      "Communication Port window.",
      "端口 %1 不存在。请检查写频线是否已插好，并在“通讯端口”窗口中选择它的端口。");
constexpr LabelTable kNoPermission =
    L("You have no permission to use the port %1, or another program is using it. On Linux, serial ports belong to "
      "the group \"dialout\": add yourself with \"sudo usermod -aG dialout $USER\", then log out and in again.",
      "没有使用端口 %1 的权限，或其他程序正在使用它。在 Linux 上串口属于 \"dialout\" 组：用 \"sudo usermod -aG "
      "dialout $USER\" 加入该组，然后注销并重新登录。");
constexpr LabelTable kInUse = L("The port %1 is already in use.", "端口 %1 已被占用。");
constexpr LabelTable kOpenFailed = L("The port %1 could not be opened.", "无法打开端口 %1。");
constexpr LabelTable kNoLongerWritable = L("The port %1 no longer accepts data.", "端口 %1 已不再接受数据。");
constexpr LabelTable kNoLongerReadable = L("The port %1 can no longer be read.", "端口 %1 已无法读取。");
constexpr LabelTable kGone = L("The port %1 is no longer available.", "端口 %1 已不可用。");
constexpr LabelTable kCheckCableAndRadio =
    L(" Check that the programming cable is plugged in and the radio is switched on, then try again.",
      "请检查写频线是否已插好、电台是否已开机，然后重试。");

std::string withDevice(std::string_view text, const std::string& device) {
    std::string out(text);
    if (const auto at = out.find("%1"); at != std::string::npos) out.replace(at, 2, device);
    return out;
}

}  // namespace

std::string PortFailureText(PortFailure failure, const std::string& device, const std::string& systemText,
                            int language) {
    switch (failure) {
        case PortFailure::NoneChosen: return std::string(kNoneChosen[language]);
        case PortFailure::NotFound: return withDevice(kNotFound[language], device);
        case PortFailure::NoPermission: return withDevice(kNoPermission[language], device);
        case PortFailure::InUse: return withDevice(kInUse[language], device);
        case PortFailure::OpenFailed:
            return systemText.empty() ? withDevice(kOpenFailed[language], device) : systemText;
        case PortFailure::NoLongerWritable:
        case PortFailure::NoLongerReadable:
        case PortFailure::Gone: break;
    }
    const LabelTable& what = failure == PortFailure::NoLongerWritable   ? kNoLongerWritable
                             : failure == PortFailure::NoLongerReadable ? kNoLongerReadable
                                                                        : kGone;
    std::string text = withDevice(what[language], device) + std::string(kCheckCableAndRadio[language]);
    if (!systemText.empty()) text += "\n(" + systemText + ")";
    return text;
}

}  // namespace rv38
