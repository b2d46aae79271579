#include "core/files/document_files.h"

#include "core/app/app_context.h"
#include "core/app/version_table.h"
#include "core/base/dialogs.h"
#include "core/base/text_util.h"
#include "core/files/data_file.h"
#include "core/files/data_file_layout.h"
#include "core/files/document_ranges.h"
#include "core/files/file_io.h"

namespace rv38 {

std::string ChannelFileOf(std::string_view dataFile) {
    // Only the file name's own extension is replaced: "club.dat" -> "club.fre",
    // "myradio" -> "myradio.fre", and a dot in a folder name is left alone.
    std::filesystem::path path{std::string(dataFile)};
    path.replace_extension(".fre");
    return path.string();
}

void ApplyModelLoadRules(AppContext& app) {
    ModelInfo& model = app.Live.Settings.Model;
    if (TrimAtNul(model.ModelName.str()).empty()) model.ModelName = "ZB7171K";
    app.RadioModelName = TrimAtNul(model.ModelName.str());
    if (app.RadioModelName == "ZB7171M") app.RadioModelName = "ZB7171K";
}

void ApplyModelSaveRules(AppContext& app) {
    ModelInfo& model = app.Live.Settings.Model;
    model.ModelName = app.RadioModelName + '\0';
    app.RadioModelName = TrimBlanks(app.RadioModelName);
    model.BandFlag = app.BandText == kHfBandText ? kHfBank : kHamBank;
    model.InfoCode = 248;
    model.ModelShort = app.RadioModelName + '\0';
}

void PackSnapshot(AppContext& app) {
    ApplyModelSaveRules(app);
    app.Live.Settings.DataVersion = kOwnVersion;
    app.Snapshot = app.Live;
}

void UnpackSnapshot(AppContext& app) {
    app.Live.Settings = app.Snapshot.Settings;
    app.CurrentDataVersion = app.Live.Settings.DataVersion.str();
    ApplyModelLoadRules(app);
    // The snapshot takes the same model name, or a document whose file had none would count
    // as changed the moment it was opened.
    app.Snapshot.Settings.Model.ModelName = app.Live.Settings.Model.ModelName;
    app.BandText = BandTextOf(app.Live.Settings.WorkBand);
    ReadBandLimits(app);
    app.notifyCaption();
    app.Live.Store = app.Snapshot.Store;
}

bool SaveDataFile(AppContext& app) {
    // The snapshot becomes what was written only once it is on disk: a failed save must
    // leave the document counting as modified, or the next question would not be asked.
    Document previous = app.Snapshot;
    PackSnapshot(app);
    const Bytes data = EncodeDataFile(app.Snapshot);
    const Bytes channels = EncodeChannelFile(app.Snapshot);
    const FileWrite files[] = {
        {app.CurrentFileName, data},
        {ChannelFileOf(app.CurrentFileName), channels},
    };
    FileFailure failure;
    if (!WriteFilesAtomically(files, &failure)) {
        app.Snapshot = std::move(previous);
        app.ask(Msg::FileError, Buttons::OK, Icon::None, FailureDetail(failure));
        return false;
    }
    app.Untitled = false;
    app.notifyCaption();
    return true;
}

namespace {

// Why a file that could be read is still refused.
constexpr const char* kShortFile = "shorter than a data file";
constexpr const char* kCountsOutOfRange = "a channel count is out of range";

// Reads a data file and its channel file into a document; nothing when the data file
// cannot be read, is shorter than a record or has a group count no group can hold.
std::optional<Document> readDocument(const std::filesystem::path& dataFile, FileFailure* failure = nullptr) {
    const auto data = ReadFileBytes(dataFile, layout::kDataFileSize, failure);
    if (!data) return std::nullopt;
    auto settings = DecodeSettingsRecord(*data);
    if (!settings) {
        if (failure) *failure = FileFailure{dataFile, kShortFile};
        return std::nullopt;
    }
    for (const auto& bank : settings->ChCount) {
        for (int16_t count : bank) {
            if (!IsChannelCountInRange(count)) {
                if (failure) *failure = FileFailure{dataFile, kCountsOutOfRange};
                return std::nullopt;
            }
        }
    }
    Document doc;
    doc.Settings = *settings;
    // A missing or short channel file leaves the slots it does not reach cleared.
    const auto channels = ReadFileBytes(ChannelFileOf(dataFile.string()));
    DecodeChannelFile(channels ? std::span<const uint8_t>(*channels) : std::span<const uint8_t>(), doc);
    BringIntoRange(doc);
    return doc;
}

}  // namespace

OpenResult OpenDataFile(AppContext& app) {
    const std::filesystem::path path = app.CurrentFileName;
    FileFailure failure;
    auto fileError = [&] {
        app.ask(Msg::FileError, Buttons::OK, Icon::None, FailureDetail(failure));
        return OpenResult::FileError;
    };

    const auto head = ReadFileBytes(path, 4, &failure);
    if (!head) return fileError();
    const std::string version = TrimAtNul(FixedText<4>(std::string(head->begin(), head->end())).str());
    if (!IsValidDataVersion(version)) {
        app.ask(Msg::UnknownDataVersion);
        return OpenResult::UnknownVersion;
    }
    if (!IsCompatibleVersion(app.versions, kOwnVersion, version)) {
        const Answer answer = app.dialogs.message(
            Msg::IncompatibleVersion, VersionMismatchText(kOwnVersion, version, VersionKind::DataFile, app.UiLanguage),
            Buttons::YesNo);
        if (answer == Answer::Yes) StartMatchingVersion(app, version);
        return OpenResult::OtherVersion;
    }

    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        failure = FileFailure{path, error.message()};
        return fileError();
    }
    if (size != layout::kDataFileSize) {
        app.ask(Msg::FailToStartVersion);
        return OpenResult::WrongSize;
    }

    auto doc = readDocument(path, &failure);
    if (!doc) return fileError();
    doc->Settings.DataVersion = kOwnVersion;
    app.Snapshot = std::move(*doc);
    UnpackSnapshot(app);
    app.Untitled = false;
    app.notifyCaption();
    app.ResetHistory();
    return OpenResult::Loaded;
}

bool LoadDataFileQuiet(AppContext& app, const std::filesystem::path& path) {
    auto doc = readDocument(path);
    if (!doc) {
        PackSnapshot(app);
        return false;
    }
    app.Snapshot = std::move(*doc);
    UnpackSnapshot(app);
    return true;
}

}  // namespace rv38
