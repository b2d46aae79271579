#pragma once
// File > Export Channels and Import Channels.

namespace rv38 {

struct AppContext;
class ShellHost;

inline constexpr const char* kCsvExtension = ".csv";

// The file dialogs' filter for CSV files in the language ("CSV File (*.csv)").
const char* CsvFileFilter(int language);

// Asks for a file name (preset: the document's name with ".csv") and writes the channels.
// A write that fails shows "file error." with the reason. True when written.
bool ExportChannels(AppContext& app, ShellHost& host);
// Asks for a CSV file and imports it as one step of the edit history. A file that cannot be
// read shows "file error."; refused values are all listed in one message and nothing
// changes. An import made says what it did ("52 channels imported into 3 groups (...)."), one
// that changes nothing says so and records no step. True when imported.
bool ImportChannels(AppContext& app, ShellHost& host);

}  // namespace rv38
