// The source folders are layers: a file includes only from its own folder or
// from a folder of a lower layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Layer of each folder under src/; folders of one layer do not include each other.
const std::map<std::string, int> kLayer = {
    {"core", 0},     {"util", 1},  {"platform", 2}, {"graphics", 3}, {"input", 3},
    {"audio", 3},    {"game", 4},  {"system", 4},   {"script", 5},
};

TEST(Layers, IncludesPointOnlyDown) {
    const fs::path src = fs::path(VORLUNE_SOURCE_DIR) / "src";
    const std::regex include(R"(#include "([a-z_]+)/)");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file() || entry.path().parent_path() == src) continue;  // the programs' mains sit on top
        const std::string folder = entry.path().parent_path().filename();
        ASSERT_TRUE(kLayer.count(folder)) << "folder without a layer: " << folder;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator m(source.begin(), source.end(), include), end; m != end; ++m) {
            const std::string target = (*m)[1];
            ASSERT_TRUE(kLayer.count(target)) << entry.path() << " includes from unknown folder " << target;
            if (target != folder) {
                EXPECT_LT(kLayer.at(target), kLayer.at(folder)) << entry.path() << " includes from " << target;
            }
        }
        ++files;
    }
    EXPECT_GT(files, 40);
}

// Inside graphics/ the modules are stacked too, lowest first: a file
// includes only headers of modules below its own.
const std::vector<std::string> kGraphicsOrder = {
    "clip", "raster", "inspect", "gl", "target", "batch", "canvas", "fill",
    "draw", "sprite", "window", "frame", "text", "builtin_font", "bitmap_font",
};

TEST(Layers, GraphicsIncludesPointOnlyDown) {
    const fs::path graphics = fs::path(VORLUNE_SOURCE_DIR) / "src" / "graphics";
    auto rank = [](const std::string& module) {
        return static_cast<int>(std::find(kGraphicsOrder.begin(), kGraphicsOrder.end(), module) - kGraphicsOrder.begin());
    };
    const std::regex include(R"(#include "graphics/([a-z_]+)\.hpp")");
    for (const auto& entry : fs::directory_iterator(graphics)) {
        const std::string module = entry.path().stem();
        ASSERT_LT(rank(module), static_cast<int>(kGraphicsOrder.size())) << "module without a place: " << module;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator m(source.begin(), source.end(), include), end; m != end; ++m) {
            const std::string target = (*m)[1];
            if (target != module) EXPECT_LT(rank(target), rank(module)) << entry.path() << " includes graphics/" << target;
        }
    }
}

}  // namespace
