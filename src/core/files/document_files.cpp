#include "core/files/document_files.h"

#include "core/app/app_context.h"
#include "core/app/version_table.h"
#include "core/base/dialogs.h"
#include "core/base/text_util.h"
#include "core/files/data_file.h"
#include "core/files/data_file_layout.h"
#include "core/files/document_ranges.h"
#include "core/files/file_commands.h"
#include "core/files/file_io.h"

namespace rv38 {

std::string ChannelFileOf(std::string_view dataFile) {
    // Only the file name's own extension is replaced: "club.dat" -> "club.fre",
    // "myradio" -> "myradio.fre", and a dot in a folder name is left alone.
    std::filesystem::path path{std::string(dataFile)};
    path.replace_extension(".fre");
    return path.string();
}

void ApplyModelLoadRules(Document& doc) {
    ModelInfo& model = doc.Settings.Model;
    if (TrimAtNul(model.ModelName.str()).empty()) model.ModelName = "ZB7171K";
}

void ApplyModelLoadRules(AppContext& app) {
    ApplyModelLoadRules(app.Live);
    const ModelInfo& model = app.Live.Settings.Model;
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
    app.History.AdoptModel(app.Live.Settings.Model);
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
    const std::string channelFile = ChannelFileOf(app.CurrentFileName);
    // Should the save be cut off between its two renames, the file put in place first is
    // the one whose pairing with the other's old version the sizes give away: the channel
    // file first when it gets shorter (the old data file counts more records than it
    // holds), the data file first when it gets longer (the new data file counts more than
    // the old channel file holds).
    std::error_code error;
    const auto oldChannels = std::filesystem::file_size(ResolveWriteTarget(channelFile), error);
    const bool channelsFirst = !error && channels.size() < oldChannels;
    const FileWrite dataWrite{app.CurrentFileName, data};
    const FileWrite channelWrite{channelFile, channels};
    const FileWrite files[] = {channelsFirst ? channelWrite : dataWrite, channelsFirst ? dataWrite : channelWrite};
    FileFailure failure;
    if (!WriteFilesAtomically(files, &failure)) {
        app.Snapshot = std::move(previous);
        ReportWriteFailure(app, failure);
        return false;
    }
    app.Untitled = false;
    app.FileHoldsAnotherDocument = false;
    app.FilesOnDisk = StampDocumentFiles(app.CurrentFileName);
    app.notifyCaption();
    if (app.documentSaved) app.documentSaved();
    return true;
}

void ReportWriteFailure(AppContext& app, const FileFailure& failure) {
    const std::string name = FileTitleOf(failure.path.string());
    switch (failure.problem) {
        case FileProblem::WriteProtected:
            app.ask(Msg::WriteProtected, {name}, Buttons::OK, Icon::Critical, FailureDetail(failure));
            return;
        case FileProblem::NotRegular:
            app.ask(Msg::NotRegularFile, {name}, Buttons::OK, Icon::Critical, FailureDetail(failure));
            return;
        case FileProblem::Busy: app.ask(Msg::BeingSaved, {name}, Buttons::OK, Icon::Critical); return;
        default: app.ask(Msg::FileError, Buttons::OK, Icon::None, FailureDetail(failure));
    }
}

namespace {

// Why a file that could be read is still refused.
constexpr const char* kShortFile = "shorter than a data file";
constexpr const char* kCountsOutOfRange = "a channel count is out of range";

// The largest channel file any data file can ask for: every group counting the most slots.
constexpr std::size_t kLargestChannelFile =
    std::size_t{kBankCount} * kMaxGroups * kMaxChannels * layout::kChannelRecordSize;

uint64_t hashOf(std::span<const uint8_t> bytes) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

FileStamp stampOf(const std::filesystem::path& path) {
    FileStamp stamp;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status)) return stamp;
    stamp.exists = true;
    stamp.size = std::filesystem::file_size(path, error);
    stamp.modified = std::filesystem::last_write_time(path, error).time_since_epoch().count();
    if (const auto bytes = ReadFileHead(path, kLargestChannelFile)) stamp.hash = hashOf(*bytes);
    return stamp;
}

int totalCount(const RadioSettings& settings) {
    int total = 0;
    for (const auto& bank : settings.ChCount) {
        for (const int16_t count : bank) total += count;
    }
    return total;
}

}  // namespace

std::optional<Document> ReadDocumentFiles(const std::filesystem::path& dataFile, DocumentRefusal* refusal,
                                          bool needChannels) {
    DocumentRefusal ignored;
    DocumentRefusal& out = refusal ? *refusal : ignored;
    const auto data = ReadFileBytes(dataFile, layout::kDataFileSize, &out.failure);
    if (!data) return std::nullopt;
    auto settings = DecodeSettingsRecord(*data);
    if (!settings) {
        out.failure = FileFailure{dataFile, kShortFile};
        return std::nullopt;
    }
    for (const auto& bank : settings->ChCount) {
        for (int16_t count : bank) {
            if (!IsChannelCountInRange(count)) {
                out.failure = FileFailure{dataFile, kCountsOutOfRange};
                return std::nullopt;
            }
        }
    }
    Document doc;
    doc.Settings = *settings;
    // Only the records the counts ask for are read: what follows them is never used.
    const int counted = totalCount(doc.Settings);
    const std::size_t wanted = static_cast<std::size_t>(counted) * layout::kChannelRecordSize;
    const std::filesystem::path channelFile = ChannelFileOf(dataFile.string());
    const std::string names[] = {FileTitleOf(channelFile.string()), FileTitleOf(dataFile.string())};
    std::optional<Bytes> channels;
    if (wanted > 0) channels = ReadFileHead(channelFile, wanted, &out.failure);
    if (wanted > 0 && needChannels) {
        // A data file without all of its channels is no document: written to a radio, it
        // would clear the channels the channel file lost.
        if (!channels) {
            out.message =
                out.failure.problem == FileProblem::Missing ? Msg::ChannelFileMissing : Msg::ChannelFileUnreadable;
            out.fillIns = {names[0]};
            return std::nullopt;
        }
        if (channels->size() < wanted) {
            out.message = Msg::ChannelFileShort;
            out.fillIns = {names[0], std::to_string(channels->size() / layout::kChannelRecordSize),
                           std::to_string(counted), names[1]};
            out.failure = FileFailure{
                channelFile, std::to_string(channels->size()) + " bytes, " + std::to_string(wanted) + " expected"};
            return std::nullopt;
        }
    }
    out.failure = {};
    // Without the channel file's checks (the factory document), missing records leave
    // their slots cleared.
    DecodeChannelFile(channels ? std::span<const uint8_t>(*channels) : std::span<const uint8_t>(), doc);
    BringIntoRange(doc);
    return doc;
}

DocumentStamp StampDocumentFiles(const std::string& dataFile) {
    return DocumentStamp{dataFile, stampOf(dataFile), stampOf(ChannelFileOf(dataFile))};
}

std::optional<std::string> ChangedOnDisk(const AppContext& app) {
    if (app.Untitled || !app.FilesOnDisk || app.FilesOnDisk->dataFile != app.CurrentFileName) return std::nullopt;
    const DocumentStamp now = StampDocumentFiles(app.CurrentFileName);
    // A file removed since loses nothing when it is written again.
    const auto changed = [](const FileStamp& then, const FileStamp& current) {
        return current.exists && then != current;
    };
    if (changed(app.FilesOnDisk->data, now.data)) return app.CurrentFileName;
    if (changed(app.FilesOnDisk->channels, now.channels)) return ChannelFileOf(app.CurrentFileName);
    return std::nullopt;
}

namespace {
// The leftovers of cut saves, each on a line of its own after a line break.
std::string LeftoverList(const std::vector<std::filesystem::path>& leftovers) {
    std::string list;
    for (const auto& leftover : leftovers) {
        list += '\n';
        list += leftover.string();
    }
    return list;
}
}  // namespace

LoadedDocument LoadDataFile(AppContext& app, const std::string& dataFile, const std::function<bool()>& mayHandOver) {
    const std::filesystem::path path = dataFile;
    LoadedDocument loaded;
    FileFailure failure;
    auto refused = [&](OpenResult result) {
        loaded.result = result;
        return std::move(loaded);
    };
    auto fileError = [&] {
        app.ask(Msg::FileError, Buttons::OK, Icon::None, FailureDetail(failure));
        return refused(OpenResult::FileError);
    };

    // A save cut off between the two files: the user chooses the pair to go on with.
    if (!SettleCutSave(app, dataFile, failure)) return fileError();

    const auto head = ReadFileHead(path, 4, &failure);
    if (!head) return fileError();
    if (head->empty()) {
        app.ask(Msg::EmptyFile, {FileTitleOf(dataFile)}, Buttons::OK, Icon::Critical);
        return refused(OpenResult::WrongSize);
    }
    const std::string version = TrimAtNul(FixedText<4>(std::string(head->begin(), head->end())).str());
    if (!IsValidDataVersion(version)) {
        app.ask(Msg::UnknownDataVersion);
        return refused(OpenResult::UnknownVersion);
    }
    if (!IsCompatibleVersion(app.versions, kOwnVersion, version)) {
        const Answer answer = app.dialogs.message(
            Msg::IncompatibleVersion, VersionMismatchText(kOwnVersion, version, VersionKind::DataFile, app.UiLanguage),
            Buttons::YesNo);
        if (answer == Answer::Yes && (!mayHandOver || mayHandOver())) StartMatchingVersion(app, version);
        return refused(OpenResult::OtherVersion);
    }

    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        failure = FileFailure{path, error.message()};
        return fileError();
    }
    if (size != layout::kDataFileSize) {
        app.ask(Msg::FailToStartVersion);
        return refused(OpenResult::WrongSize);
    }

    loaded.leftovers = DocumentSaveLeftovers(dataFile);
    DocumentRefusal refusal;
    std::optional<Document> doc;
    {
        // Both files read while no other program is between the renames of a save.
        const FolderLock reading(ResolveWriteTarget(path).parent_path(), FolderLock::Mode::Shared);
        doc = ReadDocumentFiles(path, &refusal);
    }
    if (!doc) {
        if (refusal.message == Msg::FileError) {
            failure = refusal.failure;
            return fileError();
        }
        const std::vector<std::string_view> views = refusal.fillInViews();
        std::string detail = FailureDetail(refusal.failure);
        if (!loaded.leftovers.empty())
            detail += "\n\n" + app.message(Msg::SaveLeftovers) + LeftoverList(loaded.leftovers);
        app.dialogs.message(refusal.message, MessageText(refusal.message, app.UiLanguage, std::span(views)),
                            Buttons::OK, Icon::Critical, detail);
        return refused(OpenResult::FileError);
    }
    doc->Settings.DataVersion = kOwnVersion;
    loaded.result = OpenResult::Loaded;
    loaded.document = std::move(*doc);
    return loaded;
}

bool SettleCutSave(AppContext& app, const std::string& dataFile, FileFailure& failure) {
    const std::filesystem::path pair[] = {dataFile, ChannelFileOf(dataFile)};
    const std::optional<CutSave> cut = FindCutSave(pair);
    if (!cut) return true;
    std::string fromNew;
    std::string fromBefore;
    for (std::size_t i = 0; i < std::size(pair); ++i) {
        std::string& list = cut->fromNewSave[i] ? fromNew : fromBefore;
        if (!list.empty()) list += ", ";
        list += pair[i].filename().string();
    }
    const std::filesystem::path aside = SetAsideName(pair);
    const Answer answer =
        app.ask(Msg::CutSaveFound,
                {FileTitleOf(dataFile), fromNew, fromBefore.empty() ? "-" : fromBefore, aside.filename().string()},
                Buttons::YesNo, Icon::Warning);
    return answer == Answer::Yes ? PutBackPrevious(pair, &failure) : SetAsidePrevious(pair, &failure);
}

void ReportSaveLeftovers(AppContext& app, const std::vector<std::filesystem::path>& leftovers) {
    if (!leftovers.empty()) app.ask(Msg::SaveLeftovers, Buttons::OK, Icon::Warning, LeftoverList(leftovers).substr(1));
}

OpenResult OpenDataFile(AppContext& app, const std::string& dataFile) {
    app.CurrentFileName = dataFile;
    LoadedDocument loaded = LoadDataFile(app, dataFile);
    if (loaded.result != OpenResult::Loaded) return loaded.result;
    app.Snapshot = std::move(loaded.document);
    UnpackSnapshot(app);
    app.Untitled = false;
    app.FileHoldsAnotherDocument = false;
    app.FilesOnDisk = StampDocumentFiles(app.CurrentFileName);
    app.notifyCaption();
    app.ResetHistory();
    ReportSaveLeftovers(app, loaded.leftovers);
    return OpenResult::Loaded;
}

std::vector<std::filesystem::path> DocumentSaveLeftovers(const std::string& dataFile) {
    std::vector<std::filesystem::path> found = SaveLeftovers(dataFile);
    for (auto& leftover : SaveLeftovers(ChannelFileOf(dataFile))) found.push_back(std::move(leftover));
    return found;
}

bool LoadDataFileQuiet(AppContext& app, const std::filesystem::path& path) {
    auto doc = ReadDocumentFiles(path, nullptr, /*needChannels=*/false);
    if (!doc) {
        PackSnapshot(app);
        return false;
    }
    app.Snapshot = std::move(*doc);
    UnpackSnapshot(app);
    return true;
}

}  // namespace rv38
