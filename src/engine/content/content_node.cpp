/*
 * Reads YAML and CSV text into one kind of tree, whose nodes remember their file and line, and
 * reads typed values back out of it. ParseYaml checks the encoding, loads the text with yaml-cpp
 * and has Conversion copy the result into plain nodes, within bounds on depth and count. ParseCsv
 * makes a list with a map for each row, nesting where a header has dots. The typed readers check
 * the node's kind and its text, and report a mismatch through Expected and Fail, which put the
 * place before the message.
 */
#include "engine/content/content_node.h"

#include <unicode/utf8.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/function_ref.h"
#include "engine/core/log.h"
#include "engine/core/text.h"

namespace Engine {

namespace {

using File = std::shared_ptr<const std::string>;

// yaml-cpp tags a plain scalar "?", a quoted one "!", and a core type "tag:yaml.org,2002:..."; only "!Name" is ours.
std::string OwnTag(const std::string& tag) {
    // "!Lamp" gives "Lamp"; "?", a lone "!" and anything starting with "!!" give nothing.
    if (tag.size() < 2 || tag[0] != '!' || tag[1] == '!') return {};
    return tag.substr(1);
}

// An alias shares the node it names, so a document can contain itself, or repeat what repeats something else until
// it no longer fits in memory. Both are mistakes in the file: the nesting and the values made are bounded.
constexpr std::size_t deepestNesting = 200;
// The budget grows with the text: 10,000 bytes allow 160,000 values, while anything under 4,096
// bytes gets the floor of 65,536.
constexpr std::size_t valuesPerByte = 16, leastValues = 1 << 16;

// Copies one document by recursion. The budget and the stack of open nodes are shared by the whole
// descent, so an instance serves a single root.
class Conversion {
public:
    Conversion(File file, std::size_t textSize)
        : file(std::move(file)), valuesLeft(std::max(textSize * valuesPerByte, leastValues)) {}

    ContentNode Convert(const YAML::Node& source, int fallbackLine) {
        ContentNode node;
        node.file = file;
        // yaml-cpp counts lines from zero and gives a negative line to a node without a place,
        // which then takes the line its parent passed down.
        node.line = source.Mark().line >= 0 ? source.Mark().line + 1 : fallbackLine;
        node.tag = OwnTag(source.Tag());
        // Each visit costs one, so a value reached through three aliases is paid for each time it
        // is copied.
        if (valuesLeft-- == 0) {
            Fail(node.line, "expected aliases that repeat fewer values; these repeat ones that repeat others");
        }
        if (!source.IsSequence() && !source.IsMap()) {
            if (source.IsScalar()) {
                node.kind = ContentNode::Kind::Scalar;
                node.text = source.Scalar();
            }
            // What is neither scalar, list nor map keeps the default kind, Null.
            return node;
        }
        // Just the nodes on the path down from the root are compared. An alias to a finished
        // sibling is therefore allowed and is copied in full.
        for (const YAML::Node& open : enclosing) {
            // The alias carries the place of what it names; the place of the alias is the one it was given.
            if (open.is(source)) Fail(fallbackLine, "expected an alias to something that does not contain the alias");
        }
        if (enclosing.size() == deepestNesting) {
            Fail(node.line, fmt::format("expected lists and maps nested at most {} deep", deepestNesting));
        }
        enclosing.push_back(source);
        // Pops on every way out, exceptions included, so the stack matches the current depth
        // again.
        const ScopeExit closed([this] { enclosing.pop_back(); });
        if (source.IsSequence()) {
            node.kind = ContentNode::Kind::List;
            for (const YAML::Node& item : source) node.items.push_back(Convert(item, node.line));
            return node;
        }
        node.kind = ContentNode::Kind::Map;
        for (const auto& entry : source) {
            const int keyLine = entry.first.Mark().line + 1;
            if (!entry.first.IsScalar()) Fail(keyLine, "expected a key, found a list or a map");
            ContentNode value = Convert(entry.second, keyLine);
            // A key with nothing after it has no text to point at, so errors about its value name
            // the key's line.
            if (value.IsNull() && value.tag.empty()) value.line = keyLine;
            value.key = entry.first.Scalar();
            // The later value takes over the earlier one's slot: a, b, a keeps the order a, b with
            // the last value of a. The message is written first, as the move empties the value.
            if (ContentNode* earlier = node.Find(value.key)) {
                Log::Error(fmt::format("{}:{}: the key '{}' is given twice; the last one counts", *file, value.line,
                                       value.key));
                *earlier = std::move(value);
                continue;
            }
            node.items.push_back(std::move(value));
        }
        return node;
    }

private:
    [[noreturn]] void Fail(int line, std::string_view message) const {
        throw ContentError(fmt::format("{}:{}: {}", *file, line, message));
    }

    File file;
    std::size_t valuesLeft;
    // The lists and maps being converted now, outermost first; its size is the nesting depth.
    std::vector<YAML::Node> enclosing;
};

/// Refuses text that is not UTF-8, naming the line of the first byte that is not.
void CheckUtf8(std::string_view text, const std::string& fileName) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    for (std::int32_t at = 0; at < length;) {
        const std::int32_t start = at;
        UChar32 character = 0;
        // Moves on past one character and gives a negative one for malformed bytes, which is why
        // the start is remembered for the message.
        U8_NEXT(bytes, at, length, character);
        if (character >= 0) continue;
        // Lines are counted just on failure, so valid text is scanned once.
        const auto line = 1 + std::count(text.begin(), text.begin() + start, '\n');
        throw ContentError(
            fmt::format("{}:{}: expected UTF-8 text, found the byte 0x{:02X}", fileName, line, bytes[start]));
    }
}

// Supplies the "found" half of the message that Expected builds.
std::string Describe(const ContentNode& node) {
    switch (node.kind) {
        case ContentNode::Kind::Null: return "nothing";
        case ContentNode::Kind::Scalar: return fmt::format("'{}'", node.text);
        case ContentNode::Kind::List: return "a list";
        case ContentNode::Kind::Map: return "a map";
    }
    return {};
}

// One line of a CSV file: its cells, and the line it ends on.
bool ReadCsvLine(std::string_view text, std::size_t& at, int& line, std::vector<std::string>& cells,
                 const std::string& fileName) {
    cells.clear();
    // False means the text has ended. A blank line still returns true, with one empty cell, and
    // ParseCsv skips it.
    if (at >= text.size()) return false;
    // A quoted cell may run over several lines; a missing closing quote is reported where the row
    // began.
    const int startLine = line;
    std::string cell;
    // The second flag outlives the closing quote and spares the cell from trimming, so blanks
    // inside quotes are kept.
    bool quoted = false, wasQuoted = false;
    while (at < text.size()) {
        const char c = text[at++];
        if (quoted) {
            // Two quotes in a row inside a quoted cell stand for one and do not close it.
            if (c == '"' && at < text.size() && text[at] == '"') {
                cell += '"';
                ++at;
            } else if (c == '"') {
                quoted = false;
            } else {
                if (c == '\n') ++line;
                cell += c;
            }
        } else if (c == '"' && Trim(cell).empty()) {
            // A quote opens a quoted cell when nothing but blanks came before it, and those blanks
            // are dropped. In a cell such as 5" the quote is an ordinary character.
            quoted = wasQuoted = true;
            cell.clear();
        } else if (c == ',') {
            cells.push_back(wasQuoted ? cell : std::string(Trim(cell)));
            cell.clear();
            wasQuoted = false;
        } else if (c == '\n') {
            ++line;
            break;
        } else if (c != '\r') {
            // A carriage return outside quotes is skipped, so both common line endings read alike;
            // inside quotes it is kept.
            cell += c;
        }
    }
    if (quoted) throw ContentError(fmt::format("{}:{}: expected a closing quote", fileName, startLine));
    // The last cell has no comma behind it and is added here: "a,b," gives three cells, the last
    // one empty.
    cells.push_back(wasQuoted ? cell : std::string(Trim(cell)));
    return true;
}

}  // namespace

ContentNode ContentNode::ParseYaml(const std::string& text, std::string fileName) {
    const auto file = std::make_shared<const std::string>(std::move(fileName));
    // Done before yaml-cpp sees the text, so a bad byte is reported with its own line and value.
    CheckUtf8(text, *file);
    try {
        return Conversion(file, text.size()).Convert(YAML::Load(text), 1);
    } catch (const YAML::Exception& error) {
        throw ContentError(fmt::format("{}:{}: {}", *file, error.mark.line + 1, error.msg));
    }
}

ContentNode ContentNode::ParseCsv(std::string_view text, std::string fileName) {
    const auto file = std::make_shared<const std::string>(std::move(fileName));
    // The UTF-8 byte order mark would otherwise become part of the first column's name.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    CheckUtf8(text, *file);

    ContentNode table;
    table.kind = Kind::List;
    table.file = file;
    table.line = 1;

    std::size_t at = 0;
    int line = 1;
    std::vector<std::string> header, cells;
    std::vector<std::vector<std::string>> headerPaths;
    while (true) {
        // Taken before reading, since the row may move the line on by more than one.
        const int rowLine = line;
        if (!ReadCsvLine(text, at, line, cells, *file)) break;
        if (cells.size() == 1 && cells[0].empty()) continue;
        if (cells[0].starts_with('#')) continue;
        // The first line that is neither blank nor a comment names the columns.
        if (header.empty()) {
            header = cells;
            for (const std::string& name : header) {
                if (name.empty())
                    throw ContentError(fmt::format("{}:{}: expected a name for every column", *file, rowLine));
                // Split once here, so rows just walk the parts: "stats.speed" becomes "stats" and
                // "speed".
                headerPaths.push_back(Split(name, '.'));
            }
            continue;
        }
        // A row cut short is more likely a mistake than cells left empty on purpose, which keep their commas.
        if (cells.size() != header.size()) {
            throw ContentError(
                fmt::format("{}:{}: expected {} cells, found {}", *file, rowLine, header.size(), cells.size()));
        }
        ContentNode row;
        row.kind = Kind::Map;
        row.file = file;
        row.line = rowLine;
        for (std::size_t column = 0; column < cells.size(); ++column) {
            // The key is left out altogether, so Find gives null for it rather than an empty text.
            if (cells[column].empty()) continue;
            ContentNode* parent = &row;
            const auto& path = headerPaths[column];
            // Walks down to the map that holds the last part: "stats.speed" and "stats.armour" end
            // up in the same "stats" map.
            for (std::size_t part = 0; part + 1 < path.size(); ++part) {
                ContentNode* inner = parent->Find(path[part]);
                // Set may move the new map's siblings but not the parent, which lies further out,
                // and the pointer is taken from what Set returns. A value here that is not a map
                // is replaced by one.
                if (!inner || !inner->IsMap()) inner = &parent->Set(path[part], row.Blank(Kind::Map));
                parent = inner;
            }
            ContentNode cell = row.Blank(Kind::Scalar);
            cell.text = std::move(cells[column]);
            parent->Set(path.back(), std::move(cell));
        }
        table.items.push_back(std::move(row));
    }
    return table;
}

const ContentNode* ContentNode::Find(std::string_view wanted) const {
    if (kind != Kind::Map) return nullptr;
    for (const ContentNode& item : items) {
        if (item.key == wanted) return &item;
    }
    return nullptr;
}

ContentNode* ContentNode::Find(std::string_view wanted) {
    // The cast is sound because this overload is called on a node that is not const.
    return const_cast<ContentNode*>(std::as_const(*this).Find(wanted));
}

const ContentNode& ContentNode::At(std::string_view wanted) const {
    const ContentNode* found = Find(wanted);
    // A node that is not a map ends here too, as Find gives null for it.
    if (!found) Fail(fmt::format("expected the key '{}'", wanted));
    return *found;
}

ContentNode& ContentNode::Set(std::string_view wanted, ContentNode value) {
    // A null node becomes a map on its first Set, so a tree can be grown from an empty node.
    if (kind == Kind::Null) kind = Kind::Map;
    if (kind != Kind::Map) Expected("a map");
    value.key = wanted;
    // Replacing keeps the item's position. Adding may move the whole vector, so pointers and
    // references to items taken earlier must not be used afterwards.
    if (ContentNode* found = Find(wanted)) return *found = std::move(value);
    return items.emplace_back(std::move(value));
}

void ContentNode::Remove(std::string_view wanted) {
    if (kind != Kind::Map) return;
    std::erase_if(items, [&](const ContentNode& item) { return item.key == wanted; });
}

// Copies the place but neither key nor tag, so errors about a made node still point at a real
// line.
ContentNode ContentNode::Blank(Kind blankKind) const {
    ContentNode blank;
    blank.kind = blankKind;
    blank.file = file;
    blank.line = line;
    return blank;
}

const std::string& ContentNode::AsText() const {
    if (kind != Kind::Scalar) Expected("a text");
    return text;
}

bool ContentNode::AsBool() const {
    if (kind == Kind::Scalar) {
        for (const char* yes : {"true", "yes", "on"}) {
            if (EqualsIgnoreCase(text, yes)) return true;
        }
        for (const char* no : {"false", "no", "off"}) {
            if (EqualsIgnoreCase(text, no)) return false;
        }
    }
    // Expected throws and never returns, so no value is needed after it.
    Expected("true or false");
}

std::int64_t ContentNode::AsInteger() const {
    if (kind == Kind::Scalar) {
        std::string_view digits = text;
        const bool negative = digits.starts_with('-');
        // The sign and the 0x prefix are taken off by hand because from_chars reads neither a plus
        // nor a prefix: "-0x10" becomes 10 in base 16, then -16.
        if (negative || digits.starts_with('+')) digits.remove_prefix(1);
        int base = 10;
        if (digits.starts_with("0x") || digits.starts_with("0X")) {
            base = 16;
            digits.remove_prefix(2);
        }
        std::uint64_t magnitude = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
        // The flag adds one for negatives, since the range reaches one further below zero than
        // above it.
        const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + negative;
        // The whole text must be used up, so "12px" is refused, as is a bare sign.
        if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size() && magnitude <= limit) {
            // Negated while unsigned, where wrapping is defined; the lowest value has no positive
            // signed counterpart to negate.
            return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
        }
    }
    Expected("a whole number");
}

double ContentNode::AsDouble() const {
    if (kind == Kind::Scalar) {
        std::string_view digits = text;
        // from_chars refuses a leading plus but reads a minus itself.
        if (digits.starts_with('+')) digits.remove_prefix(1);
        const std::string lower = ToLowerAscii(digits);
        if (lower == ".inf" || lower == "inf") return std::numeric_limits<double>::infinity();
        if (lower == "-.inf" || lower == "-inf") return -std::numeric_limits<double>::infinity();
        double number = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size()) return number;
    }
    Expected("a number");
}

// Infinity passes through unchanged, while a finite value beyond a float's range is refused:
// "1e39" fails, ".inf" does not.
static float AsFloatChecked(const ContentNode& node, double number) {
    if (std::isfinite(number) && std::abs(number) > std::numeric_limits<float>::max()) {
        node.Expected("a number that fits a float");
    }
    return static_cast<float>(number);
}

float ContentNode::AsFloat() const {
    return AsFloatChecked(*this, AsDouble());
}

const std::vector<ContentNode>& ContentNode::AsList() const {
    // A null reads as an empty list, so a key with nothing after it is accepted here.
    if (kind != Kind::List && kind != Kind::Null) Expected("a list");
    return items;
}

const std::vector<ContentNode>& ContentNode::AsMap() const {
    if (kind != Kind::Map && kind != Kind::Null) Expected("a map");
    return items;
}

std::string ContentNode::Where() const {
    // A node built in code may have no file, and then shows "<content>" in its place.
    return fmt::format("{}:{}", file ? *file : std::string("<content>"), line);
}

void ContentNode::Fail(std::string_view message) const {
    throw ContentError(fmt::format("{}: {}", Where(), message));
}

void ContentNode::Expected(std::string_view what) const {
    Fail(fmt::format("expected {}, found {}", what, Describe(*this)));
}

}  // namespace Engine
