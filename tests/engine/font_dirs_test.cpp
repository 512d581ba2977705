// Which font files the UI reads: the DejaVu copy shipped in the assets first, so text
// shows on a machine without the fonts-dejavu package; the system's copy otherwise.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/storage/install_paths.h"
#include "engine/storage/resources.h"
#include "engine/ui/font.h"
#include "tests/support/headless.h"

namespace {

namespace fs = std::filesystem;

// The headless fixture supplies the data folder in which the second test builds its partial font
// folder.
class FontDirsTest : public testsupport::HeadlessTest {};

TEST_F(FontDirsTest, BundledFontServesWhenTheSystemOneIsAbsent) {
    const auto dirs = engine::FontLibrary::DefaultDirs();
    ASSERT_EQ(dirs.size(), 2u);
    EXPECT_EQ(dirs[0], engine::resources::Root() / "fonts") << "the bundled copy comes first";
    EXPECT_EQ(dirs[1], engine::install::SystemFontDir());

    // The second folder does not exist, so a face that loads can have come from nowhere but the
    // bundled folder.
    engine::FontLibrary fonts({dirs[0], "/nonexistent-system-fonts"});
    for (auto style : {engine::FontStyle::Regular, engine::FontStyle::Bold}) {
        const engine::FontFace* face = fonts.Face(style);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->path().parent_path(), dirs[0]);
        // Glyph 0 stands for "missing" in TrueType fonts, so an index above 0 means the file
        // really holds the letter.
        EXPECT_GT(face->GlyphIndex(U'A'), 0);
    }
    // Two distinct faces: bold has its own file and is not the regular face handed out again.
    EXPECT_NE(fonts.Face(engine::FontStyle::Regular), fonts.Face(engine::FontStyle::Bold));
}

// The folders are searched anew for each style instead of one folder being picked for all. The
// first folder here holds the regular file alone, so regular comes from it and bold falls through
// to the second.
TEST_F(FontDirsTest, LaterFolderServesAFontTheFirstLacks) {
    const fs::path partial = dataDir_ / "fonts";
    fs::create_directories(partial);
    fs::copy_file(engine::resources::Root() / "fonts" / "DejaVuSans.ttf",
                  partial / "DejaVuSans.ttf");
    engine::FontLibrary fonts({partial, engine::resources::Root() / "fonts"});
    ASSERT_NE(fonts.Face(engine::FontStyle::Regular), nullptr);
    ASSERT_NE(fonts.Face(engine::FontStyle::Bold), nullptr);
    EXPECT_EQ(fonts.Face(engine::FontStyle::Regular)->path().parent_path(), partial);
    EXPECT_EQ(fonts.Face(engine::FontStyle::Bold)->path().parent_path(),
              engine::resources::Root() / "fonts");
}

}  // namespace
