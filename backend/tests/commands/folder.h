// A test's own temporary folder with a data folder path and an (empty) gazetteer file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

namespace brevanty::commands::testing {

class FolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "brevanty-commands-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        data_dir = root / "data";
        // The setup step only looks for the gazetteer; an empty file will do where nothing searches.
        gazetteer = root / "gazetteer.sqlite";
        std::ofstream(gazetteer) << "";
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::filesystem::path root;
    std::filesystem::path data_dir;
    std::filesystem::path gazetteer;
};

}  // namespace brevanty::commands::testing
