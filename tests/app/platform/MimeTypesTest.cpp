/*
 * Checks that a MIME type follows from a file's name alone, without any file being there, and that
 * the type fits at most one of the four kinds.
 */
#include "app/platform/MimeTypes.h"

#include <gtest/gtest.h>

namespace wrenly::MimeTypes {
namespace {

TEST(MimeTypes, OnlyTheExtensionCounts) {
    // The last extension counts, in upper or lower case. README and core are whole names that the
    // shared MIME database knows, yet here they have no type, and a dot at the start or the end
    // makes no extension.
    const std::vector<std::pair<QString, std::string>> cases{
        {"Holiday.2024.JPG", "image/jpeg"},
        {"a.png", "image/png"},
        {"a.pdf", "application/pdf"},
        {"a.mp4", "video/mp4"},
        {"a.webm", "video/webm"},
        {"a.mp3", "audio/mpeg"},
        {"a.txt", "text/plain"},
        {"README", unknown},
        {"core", unknown},
        {".png", unknown},
        {"a.", unknown},
        {"a.nosuchtype", unknown},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(forFileName(name).toStdString(), type) << name.toStdString();

    EXPECT_EQ(preferredExtension("video/mp4"), "mp4");
    EXPECT_EQ(preferredExtension("image/x-nosuchtype"), std::nullopt);
}

TEST(MimeTypes, EachTypeIsOfOneKindAtMost) {
    const std::vector<std::pair<QString, std::optional<Kind>>> cases{
        {"a.zip", Kind::archive},      {"a.tar.gz", Kind::archive},   {"a.md", Kind::text},     {"a.json", Kind::text},
        {"a.xlsx", Kind::spreadsheet}, {"a.odp", Kind::presentation}, {"a.docx", std::nullopt}, {"a", std::nullopt},
    };
    for (const auto& [name, expected] : cases) {
        // Every name is tried with all four kinds, so a second match fails too. No kind equals an
        // empty `expected`, so "a.docx" must match none.
        for (const Kind kind : {Kind::archive, Kind::text, Kind::spreadsheet, Kind::presentation})
            EXPECT_EQ(conformsTo(forFileName(name), kind), kind == expected) << name.toStdString();
    }
}

} // namespace
} // namespace wrenly::MimeTypes
