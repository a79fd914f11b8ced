#include "bench/Bench.h"
#include "core/text/MarkdownBlock.h"

namespace wrenly::bench {
namespace {

constexpr std::size_t smallSize = 200'000;
constexpr int rounds = 21;

/// A text made of `unit` over and over, between a beginning and an end.
struct Shape {
    std::string name;
    std::string beginning;
    std::string unit;
    std::string end;

    Round parsing(std::size_t size) const {
        std::string text = beginning;
        while (text.size() < size)
            text += unit;
        return timed([text = text + end] { MarkdownBlock::parse(text); });
    }
};

// The floor here is the parser itself on a tenth of the text, so the ratio shows how its cost grows.
const Case parse("parse", [] {
    const std::string link = "](wrenlynotes:attachment/" + Uuid::random().upper() + ")";
    const std::vector<Shape> shapes{
        {"prose", "",
         "# Día\n\nA line of **prose** that runs on for a while,\nand a second one.\n\n- [ ] émail\n1. one\n", ""},
        {"brackets", "", "[", link},
        {"hashes", "", "#", " heading"},
        {"marks", "- ", "\u0301", ""},
    };
    for (const Shape& shape : shapes)
        compare("parse " + shape.name + " x10", rounds, shape.parsing(10 * smallSize), shape.parsing(smallSize), 12);
});

} // namespace
} // namespace wrenly::bench
