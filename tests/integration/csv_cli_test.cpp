// rv38-cli export-csv and import-csv run as a user runs them.

#include <gtest/gtest.h>

#include <fstream>

#include "core/files/file_io.h"
#include "support/processes.h"
#include "support/temp_dir.h"

namespace {

using rv38::ReadFileBytes;
using rv38::test::ProcessResult;

struct CsvCli : ::testing::Test {
    rv38::test::TempDir dir;
    std::filesystem::path base = dir / "base.dat";

    CsvCli() { EXPECT_EQ(run({"new", base.string()}).status, 0); }
    ProcessResult run(const std::vector<std::string>& args) {
        return rv38::test::RunProgram(RV38_CLI, args, dir.path());
    }
    std::string text(const std::filesystem::path& file) {
        const auto bytes = ReadFileBytes(file).value_or(std::vector<uint8_t>{});
        return std::string(bytes.begin(), bytes.end());
    }
    void write(const std::filesystem::path& file, const std::string& content) {
        std::ofstream(file, std::ios::binary) << content;
    }
};

TEST_F(CsvCli, ExportAndImportAgainGiveTheSameFiles) {
    const auto csv = dir / "channels.csv";
    const ProcessResult exported = run({"export-csv", base.string(), csv.string()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(text(csv).rfind("Bank,Group,Channel,RxMHz,TxMHz,Mode,RxTone,TxTone,", 0), 0u);
    EXPECT_NE(text(csv).find("\r\nHF,A,1,28.0150,28.0150,FM,Off,Off,Add,"), std::string::npos);

    const auto again = dir / "again.dat";
    const ProcessResult imported = run({"import-csv", csv.string(), base.string(), again.string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, "The file holds what the document already has. Nothing changed.\n");
    EXPECT_EQ(ReadFileBytes(again), ReadFileBytes(base));
    EXPECT_EQ(ReadFileBytes(dir / "again.fre"), ReadFileBytes(dir / "base.fre"));

    // An edited list: one channel moved, its group taking only what the file holds.
    write(csv, "Bank,Group,Channel,TxMHz,RxMHz,Mode\nHAM,B,5,28.3000,28.3000,USB\n");
    const auto edited = dir / "edited.dat";
    const ProcessResult moved = run({"import-csv", csv.string(), base.string(), edited.string()});
    ASSERT_EQ(moved.status, 0);
    EXPECT_EQ(moved.err, "1 channel imported into 1 group (HAM B).\n");
    const ProcessResult exportedAgain = run({"export-csv", edited.string(), csv.string()});
    ASSERT_EQ(exportedAgain.status, 0);
    EXPECT_NE(text(csv).find("\r\nHAM,B,5,28.3000,28.3000,USB,"), std::string::npos);
    EXPECT_EQ(text(csv).find("\r\nHAM,B,1,"), std::string::npos);
}

TEST_F(CsvCli, RefusalsAreListedAndNothingIsWritten) {
    const auto csv = dir / "bad.csv";
    write(csv, "Bank,Group,Channel,RxMHz,TxMHz\nHF,A,1,27.0000,31.0000\nHF,Q,2,27.0000,27.0000\n");
    const auto out = dir / "out.dat";
    const ProcessResult refused = run({"import-csv", csv.string(), base.string(), out.string()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("Line 2, TxMHz: 31.0000 is outside the band 24.7150 - 30.1050 MHz."), std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("Line 3, Group: \"Q\" is no group of HF."), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(out));

    EXPECT_EQ(run({"import-csv", (dir / "missing.csv").string(), base.string(), out.string()}).status, 2);
    EXPECT_EQ(run({"export-csv", (dir / "missing.dat").string(), csv.string()}).status, 2);
    EXPECT_EQ(run({"export-csv", base.string(), (dir / "no" / "such" / "x.csv").string()}).status, 1);
    EXPECT_EQ(run({"export-csv", base.string()}).status, 2);
}

}  // namespace
