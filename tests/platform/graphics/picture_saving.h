#pragma once

#include "platform/graphics/picture.h"
#include "platform/platform_error.h"
#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>
#include <string>

namespace velmora {

inline const std::string kOldContent = "the file as it was before";

// A picture holding a 15-bit canvas, and a fresh folder to save it in.
class PictureSaving : public ::testing::Test {
protected:
    PictureSaving() {
        Bitmap canvas = testing::patternBitmap(64, 48);
        canvas.setPixelFormat(PixelFormat::pf15bit);
        picture.assignBitmap(canvas);
    }

    // Saving to target must fail with "Cannot create file <target>".
    void expectCannotCreate(const std::string& target) const {
        try {
            picture.saveToFile(target);
            FAIL() << "saving succeeded";
        } catch (const PlatformError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::CannotCreateFile);
            EXPECT_EQ(std::string(error.what()), "Cannot create file " + target);
        }
    }

    testing::TemporaryFolder folder;
    Picture picture;
};

} // namespace velmora
