// A fresh data folder per test, removed afterwards; the preference store is put back in
// memory on both ends, so no test sees another's files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"
#include "engine/prefs/Prefs.h"

class TempDataDir : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lastwall-test-XXXXXX").string();
        // mkdtemp replaces the six X's in pattern with the name it made, so the real path is read
        // from pattern afterwards. A null result ends SetUp here, before the data folder is set.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_TRUE(engine::Paths::SetDataDir(dir_));
        engine::Prefs::UseMemoryBackend();
    }
    void TearDown() override {
        engine::Prefs::UseMemoryBackend();
        // With an error code, remove_all reports failure through ec instead of throwing out of
        // TearDown, so a folder that can't be deleted doesn't fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    const std::filesystem::path& Dir() const { return dir_; }

    // Binary mode keeps every byte as stored. A file that can't be opened reads as an empty
    // vector.
    static std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path dir_;
};
