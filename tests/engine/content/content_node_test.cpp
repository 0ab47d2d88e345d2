/*
 * Parses short YAML and CSV texts into trees of ContentNode, then checks the values and the file
 * and line that each node remembers. Parsing and typed reading are separate steps: `a: x` parses
 * without complaint and fails when a caller asks it for a number. Errors are therefore matched on
 * place as well as wording, whichever step raises them.
 */
#include <gtest/gtest.h>

#include "engine/content/content_node.h"
#include "support/engine_test.h"

namespace {

using namespace Engine;
using Testing::Fails;

TEST(ContentNodeTest, YamlKeepsFileLineAndTagOfEveryNode) {
    const ContentNode document = ContentNode::ParseYaml(
        "name: Lamp\n"
        "shape: !Sphere { radius: 2 }\n"
        "items:\n"
        "  - 1\n"
        "  - \"~\"\n"
        "  - ~\n"
        "empty:\n",
        "props/lamp.yaml");
    ASSERT_TRUE(document.IsMap());
    EXPECT_EQ(document.At("name").AsText(), "Lamp");
    EXPECT_EQ(document.At("name").Where(), "props/lamp.yaml:1");
    const ContentNode& shape = document.At("shape");
    // The tag is kept without its exclamation mark.
    EXPECT_EQ(shape.tag, "Sphere");
    EXPECT_EQ(shape.key, "shape");
    EXPECT_EQ(shape.At("radius").AsFloat(), 2.f);
    EXPECT_EQ(shape.line, 2);
    const auto& items = document.At("items").AsList();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].AsInteger(), 1);
    EXPECT_EQ(items[1].line, 5);
    EXPECT_TRUE(items[1].IsScalar()) << "a quoted ~ is text";
    EXPECT_TRUE(items[2].IsNull());
    // A key with nothing after it still makes a node, a null with a line of its own, so At finds
    // it.
    EXPECT_TRUE(document.At("empty").IsNull());
    EXPECT_EQ(document.At("empty").line, 7);
    EXPECT_TRUE(items[0].tag.empty());
}

TEST(ContentNodeTest, MistakesNameTheFileAndLine) {
    // The list is never closed, so parsing itself throws. Just the file name is matched, not the
    // line where the parser gives up.
    EXPECT_THAT([] { ContentNode::ParseYaml("a: 1\nb: [1, 2\n", "broken.yaml"); }, Fails<ContentError>("broken.yaml:"));
    const ContentNode document = ContentNode::ParseYaml("a: x\nb: 1.5\nc: [1]\n", "f.yaml");
    EXPECT_THAT([&] { document.At("a").AsDouble(); }, Fails<ContentError>("f.yaml:1: expected a number, found 'x'"));
    EXPECT_THAT([&] { document.At("b").AsInteger(); }, Fails<ContentError>("f.yaml:2: expected a whole number"));
    EXPECT_THAT([&] { document.At("c").AsText(); }, Fails<ContentError>("f.yaml:3: expected a text, found a list"));
    // A missing key has no node to give a line, so the error carries the line of the map that
    // lacks it.
    EXPECT_THAT([&] { document.At("d"); }, Fails<ContentError>("f.yaml:1: expected the key 'd'"));
    // 1e40 fits a double but lies beyond the largest float, about 3.4e38, so AsFloat refuses it
    // rather than returning infinity.
    EXPECT_THAT([&] { ContentNode::ParseYaml("x: 1e40\n", "g.yaml").At("x").AsFloat(); },
                Fails<ContentError>("g.yaml:1: expected a number that fits a float"));
}

TEST(ContentNodeTest, AliasesRepeatWhatTheyNameButNeverThemselvesOrWithoutEnd) {
    const ContentNode shared = ContentNode::ParseYaml("base: &b { size: 2 }\ncopies: [*b, *b]\n", "a.yaml");
    EXPECT_EQ(shared.At("copies").AsList().at(1).At("size").AsInteger(), 2);

    // Each list repeats the one before it ten times: a holds 10 values, b 100, and h, seven steps
    // on, 100,000,000. The text stays tiny while its expansion does not.
    std::string bomb = "a: &a [x, x, x, x, x, x, x, x, x, x]\n";
    for (char name = 'b'; name <= 'h'; ++name) {
        // For b this writes `b: &b [*a, *a, ...]`; `name - 1` is the previous letter.
        bomb += fmt::format("{}: &{} [{}]\n", name, name,
                            fmt::join(std::vector(10, std::string{'*', char(name - 1)}), ", "));
    }
    const struct {
        std::string text, error;
    } mistakes[] = {
        {"top: 1\nloop: &l { me: *l }\n", "m.yaml:2: expected an alias to something that does not contain"},
        {"- &l [1, [2, *l]]\n", "m.yaml:1: expected an alias to something that does not contain"},
        {"a: &a\n  - b: &b\n      c: *a\n", "m.yaml:3: expected an alias to something that does not contain"},
        {bomb, "m.yaml:"},
        {std::string(300, '[') + std::string(300, ']'), "m.yaml:1: expected lists and maps nested at most"},
    };
    for (const auto& [text, error] : mistakes) {
        EXPECT_THAT([&] { ContentNode::ParseYaml(text, "m.yaml"); }, Fails<ContentError>(error)) << text.substr(0, 40);
    }
    // The table matches the bomb by file name alone; this pins down the reason it is refused.
    EXPECT_THAT([&] { ContentNode::ParseYaml(bomb, "m.yaml"); }, Fails<ContentError>("repeat fewer values"));
}

TEST(ContentNodeTest, NumbersAndFlagsHaveTheirUsualForms) {
    // The first number is the smallest 64-bit integer and the last is one above the largest, so
    // the last parses as a node but cannot be read as an integer.
    const ContentNode document = ContentNode::ParseYaml(
        "[-9223372036854775808, 0x1F, +3, yes, Off, .inf, -2.5e3, 9223372036854775808]", "n.yaml");
    const auto& items = document.AsList();
    EXPECT_EQ(items[0].AsInteger(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(items[1].AsInteger(), 31);
    EXPECT_EQ(items[2].AsInteger(), 3);
    EXPECT_TRUE(items[3].AsBool());
    EXPECT_FALSE(items[4].AsBool());
    EXPECT_TRUE(std::isinf(items[5].AsDouble()));
    EXPECT_EQ(items[6].AsDouble(), -2500);
    EXPECT_THAT([&] { items[7].AsInteger(); }, Fails<ContentError>("expected a whole number"));
}

TEST(ContentNodeTest, CsvMakesAMapPerLineWithNestedHeadersAndNoEmptyCells) {
    const ContentNode table = ContentNode::ParseCsv(
        "level,cost,wiring.length,note\n"
        "# a comment\n"
        "1,10,2.5,\"plain, with a comma\"\n"
        "\n"
        "2,,3,\"two\n"
        "lines, and \"\"quotes\"\"\"\n"
        "3,30,,\n",
        "tables/levels.csv");
    const auto& lines = table.AsList();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].At("note").AsText(), "plain, with a comma");
    // The dot in the header `wiring.length` puts the cell in a map of its own under `wiring`.
    EXPECT_EQ(lines[0].At("wiring").At("length").AsFloat(), 2.5f);
    EXPECT_EQ(lines[0].Where(), "tables/levels.csv:3");
    // An empty cell leaves its key out, so Find returns null instead of a node with empty text.
    EXPECT_EQ(lines[1].Find("cost"), nullptr);
    EXPECT_EQ(lines[1].At("note").AsText(), "two\nlines, and \"quotes\"");
    EXPECT_EQ(lines[1].line, 5);
    EXPECT_EQ(lines[2].line, 7);
    EXPECT_EQ(lines[2].Find("note"), nullptr);
    // The last case has the byte shape of a three-byte character but encodes a surrogate, which
    // UTF-8 forbids.
    const struct {
        std::string_view text, error;
    } mistakes[] = {
        {"a,b\n1,2,3\n", "t.csv:2: expected 2 cells, found 3"},
        {"a,b\n1,2\n# note\n3\n", "t.csv:4: expected 2 cells, found 1"},
        {"a\n\"open\n", "t.csv:2: expected a closing"},
        {"a,b\n1,\"\xE9t\xE9\"\n", "t.csv:2: expected UTF-8 text, found the byte 0xE9"},
        {"a\n\xED\xA0\x80\n", "t.csv:2: expected UTF-8"},
    };
    for (const auto& [text, error] : mistakes) {
        EXPECT_THAT([&] { ContentNode::ParseCsv(text, "t.csv"); }, Fails<ContentError>(std::string(error))) << text;
    }
    // 0xC3 opens a two-byte character, and a line break follows where its second byte belongs.
    EXPECT_THAT([] { ContentNode::ParseYaml("a: 1\nb: caf\xC3\n", "y.yaml"); },
                Fails<ContentError>("y.yaml:2: expected UTF-8 text"));
}

}  // namespace
