#pragma once

#include <filesystem>

#include "core/app/app_context.h"

namespace rv38 {

// The running program's folder and file name. The environment variable
// RV38_PROGRAM_FOLDER, when set, names another program folder (used by tests to run the
// programs against a temporary installation).
AppPaths RunningProgramPaths();

// The folder where every read and write leaves its backup, one for the program and the
// companion: "backups" in the application data folder (~/.local/share/RV38/RV38/backups, or
// under $XDG_DATA_HOME), which both find once they named themselves organization "RV38",
// application "RV38". Empty when the system has no such folder.
std::filesystem::path ProgramBackupFolder();
// The user's own channel plans, beside the backups: ~/.local/share/RV38/RV38/plans.
std::filesystem::path ProgramPlanFolder();
// The channel plans shipped: share/rv38/plans beside the installation (the build's stage,
// an install under a prefix), or, where that is missing, /usr/share/rv38/plans, where the
// Debian package puts them.
std::filesystem::path ShippedPlanFolder(const AppPaths& paths);

// The settings file (mysetup.ini) both programs read and the program writes. An installation
// the user may not write to (one under /opt, owned by root) keeps its file as the default
// for every user: each user then gets a copy of it in the application configuration folder
// (~/.config/RV38/RV38/mysetup.ini, or under $XDG_CONFIG_HOME) and the programs use that
// copy. Once a user has a copy it is always the one used, so the settings do not move
// back and forth when the installation's permissions change. Nothing is ever written
// into an installation the user may not write to.
std::filesystem::path ProgramSettingsFile(const AppPaths& paths);

// The decision behind ProgramSettingsFile, given the installation's file, the place of the
// user's copy (empty when the system has no configuration folder) and whether the
// installation's file may be rewritten: the user's copy when it exists; the installation's
// file when it may be rewritten; otherwise the user's copy, made first from the
// installation's file (or, when that cannot be read, started empty, as on a first run).
// Making the copy goes through a temporary file, so a copy cut short never becomes the
// user's settings; when no copy can be made the installation's file is used, read only.
std::filesystem::path ChooseSettingsFile(const std::filesystem::path& installed, const std::filesystem::path& userCopy,
                                         bool installedWritable);

// Whether the settings file may be rewritten the way IniFile writes it: the file (when it
// exists) readable and writable, and its folder (or the nearest one that exists, as the
// write makes the missing ones) writable, since the new text replaces the file by a
// rename from a temporary file beside it.
bool CanRewriteSettingsFile(const std::filesystem::path& file);

}  // namespace rv38
