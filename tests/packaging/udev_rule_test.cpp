// The udev rule for the badges' serial adapters, parsed as udev reads a rules file: every line a
// list of KEY[{attribute}]OPERATOR"value" pairs, match keys with == or !=, assignments with =,
// +=, -= or :=.

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace varnel {
namespace {

// The leading number of this file's name is checked in the first test: it must be below 73.
const char* const kRuleFile = VARNEL_SOURCE_DIR "/packaging/70-varnel-badge.rules";

// One KEY{attribute}OPERATOR"value" item of a rule. The parser fills key only with uppercase
// letters, and op with one of the six operators.
struct Pair {
    std::string key;        // without the attribute
    std::string attribute;  // between braces, or empty
    std::string op;
    std::string value;
};

// line is the 1-based line number in the rules file, counting comments and blank lines, and is
// used in failure messages.
struct Rule {
    int line = 0;
    std::vector<Pair> pairs;

    // Only an exact match on both key and attribute counts, so find("ATTRS") never returns an
    // ATTRS{x} pair. The returned pointer points into pairs.
    const Pair* find(const std::string& key, const std::string& attribute = "") const {
        for (const Pair& p : pairs) {
            if (p.key == key && p.attribute == attribute) {
                return &p;
            }
        }
        return nullptr;
    }
};

// Keys and what they may do, from udev(7).
enum Use { Match = 1, Assign = 2, Both = 3 };
// Use values are bit flags with Both = Match | Assign, so checkPair tests a key's permission with
// &.
const std::map<std::string, Use> kKeys = {
    {"ACTION", Match},    {"DEVPATH", Match},    {"KERNEL", Match}, {"KERNELS", Match},
    {"SUBSYSTEM", Match}, {"SUBSYSTEMS", Match}, {"DRIVER", Match}, {"DRIVERS", Match},
    {"ATTRS", Match},     {"CONST", Match},      {"TAGS", Match},   {"TEST", Match},
    {"PROGRAM", Match},   {"RESULT", Match},     {"IMPORT", Match}, {"NAME", Both},
    {"SYMLINK", Both},    {"ATTR", Both},        {"SYSCTL", Both},  {"ENV", Both},
    {"TAG", Both},        {"OWNER", Assign},     {"GROUP", Assign}, {"MODE", Assign},
    {"SECLABEL", Assign}, {"RUN", Assign},       {"LABEL", Assign}, {"GOTO", Assign},
    {"OPTIONS", Assign},
};
// Only these keys may carry a {attribute}; checkPair rejects a braced attribute on any other key.
const std::set<std::string> kKeysWithAttribute = {"ATTR", "ATTRS",    "SYSCTL", "ENV",   "CONST",
                                                  "TEST", "SECLABEL", "RUN",    "IMPORT"};

// Parses one rule line; an error text names what is wrong.
std::vector<Pair> parseRule(const std::string& text, std::string& error) {
    std::vector<Pair> pairs;
    std::size_t at = 0;
    // Only spaces and tabs count as blanks here.
    auto skipBlanks = [&] {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
            ++at;
        }
    };
    while (true) {
        skipBlanks();
        Pair p;
        // The key is the run of uppercase letters, so "Kernel" yields key "K" and then fails for
        // want of an operator.
        while (at < text.size() && std::isupper(static_cast<unsigned char>(text[at]))) {
            p.key += text[at++];
        }
        if (at < text.size() && text[at] == '{') {
            const std::size_t close = text.find('}', at);
            if (close == std::string::npos) {
                error = "unclosed attribute";
                return {};
            }
            p.attribute = text.substr(at + 1, close - at - 1);
            at = close + 1;
        }
        skipBlanks();
        // Two-character operators are tried before "=". Otherwise "==" would match as "=", the
        // second '=' would sit where the opening quote is expected, and the pair would be refused.
        for (const char* op : {"==", "!=", "+=", "-=", ":=", "="}) {
            if (text.compare(at, std::string(op).size(), op) == 0) {
                p.op = op;
                at += p.op.size();
                break;
            }
        }
        skipBlanks();
        // An empty key, a missing operator, the end of the line or anything but a quote all give
        // this error; the reported column is 1-based.
        if (p.key.empty() || p.op.empty() || at >= text.size() || text[at] != '"') {
            error = "expected KEY OPERATOR \"value\" at column " + std::to_string(at + 1);
            return {};
        }
        // There is no escape handling: the value ends at the first quote after the opening one.
        const std::size_t close = text.find('"', at + 1);
        if (close == std::string::npos) {
            error = "unclosed value";
            return {};
        }
        p.value = text.substr(at + 1, close - at - 1);
        at = close + 1;
        pairs.push_back(p);
        skipBlanks();
        // A rule ends only after a value. A trailing comma loops once more, finds an empty key and
        // reports the column after the comma.
        if (at == text.size()) {
            return pairs;
        }
        if (text[at] != ',') {
            error = "expected a comma at column " + std::to_string(at + 1);
            return {};
        }
        ++at;
    }
}

// Returns an empty string when the pair is acceptable, otherwise a message naming the key.
std::string checkPair(const Pair& p) {
    const auto known = kKeys.find(p.key);
    if (known == kKeys.end()) {
        return "unknown key " + p.key;
    }
    // Any operator other than == and != counts as an assignment: =, +=, -= or :=.
    const bool isMatch = p.op == "==" || p.op == "!=";
    if ((isMatch && !(known->second & Match)) || (!isMatch && !(known->second & Assign))) {
        return p.key + " cannot take " + p.op;
    }
    if (kKeysWithAttribute.count(p.key) == 0 && !p.attribute.empty()) {
        return p.key + " takes no attribute";
    }
    if ((p.key == "ENV" || p.key == "ATTR" || p.key == "ATTRS") && p.attribute.empty()) {
        return p.key + " needs an attribute";
    }
    return "";
}

// Uses EXPECT rather than ASSERT, so an unreadable file records a failure and returns an empty
// vector. ParsesAsUdevReadsIt then stops on its ASSERT_FALSE.
std::vector<Rule> readRules() {
    std::ifstream in(kRuleFile);
    EXPECT_TRUE(in) << kRuleFile;
    std::vector<Rule> rules;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Blank and comment lines are skipped but still counted, so reported numbers match the
        // file.
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        // line is non-empty here because it has a non-blank character, so back() is valid.
        EXPECT_NE(line.back(), '\\') << "line " << number << ": continued lines are not used";
        std::string error;
        // A line that fails to parse is still kept, with no pairs.
        Rule rule{number, parseRule(line, error)};
        EXPECT_EQ(error, "") << "line " << number << ": " << line;
        for (const Pair& p : rule.pairs) {
            EXPECT_EQ(checkPair(p), "") << "line " << number;
        }
        rules.push_back(rule);
    }
    return rules;
}

TEST(UdevRule, ParsesAsUdevReadsIt) {
    const std::vector<Rule> rules = readRules();
    ASSERT_FALSE(rules.empty());
    // Every GOTO has its LABEL further down.
    std::set<std::string> labels;
    // Walking from the last rule up collects every LABEL at or below the current rule, including
    // the current rule itself, before its GOTO is looked up.
    for (auto rule = rules.rbegin(); rule != rules.rend(); ++rule) {
        if (const Pair* label = rule->find("LABEL")) {
            labels.insert(label->value);
        }
        if (const Pair* jump = rule->find("GOTO")) {
            EXPECT_EQ(labels.count(jump->value), 1u) << "line " << rule->line;
        }
    }
    // The uaccess tag is read by 73-seat-late.rules, so the file must come before it.
    EXPECT_LT(std::stoi(std::string(kRuleFile).substr(std::string(kRuleFile).rfind('/') + 1)), 73);
}

// Only rules that match on DRIVERS must both add the uaccess tag and set ID_MM_DEVICE_IGNORE.
TEST(UdevRule, GivesTheSeatAccessAndKeepsTheModemManagerAway) {
    const std::vector<Rule> rules = readRules();
    std::set<std::string> drivers;
    for (const Rule& rule : rules) {
        const Pair* tag = rule.find("TAG");
        const Pair* ignore = rule.find("ENV", "ID_MM_DEVICE_IGNORE");
        const Pair* matched = rule.find("DRIVERS");
        if (matched == nullptr) {
            continue;
        }
        ASSERT_NE(tag, nullptr) << "line " << rule.line;
        // Joining op and value checks both at once: "+=" + "uaccess".
        EXPECT_EQ(tag->op + tag->value, "+=uaccess");
        ASSERT_NE(ignore, nullptr) << "line " << rule.line;
        EXPECT_EQ(ignore->op + ignore->value, "=1");
        std::stringstream names(matched->value);
        // A DRIVERS value may list alternatives split by '|', for example "ch341|cp210x" adds two
        // names.
        for (std::string name; std::getline(names, name, '|');) {
            drivers.insert(name);
        }
    }
    // CH340/CH341, CP210x, FTDI, PL2303 and CDC-ACM adapters.
    for (const char* driver : {"ch341", "cp210x", "ftdi_sio", "pl2303", "cdc_acm"}) {
        EXPECT_EQ(drivers.count(driver), 1u) << driver;
    }
    // CDC-ACM only where it is a plain serial port: a modem speaking AT commands (interface
    // protocol 01) is not taken from ModemManager.
    for (const Rule& rule : rules) {
        const Pair* matched = rule.find("DRIVERS");
        if (matched != nullptr && matched->value.find("cdc_acm") != std::string::npos) {
            // cdc_acm must stand alone in its rule, so that the bInterfaceProtocol match applies
            // to it only.
            EXPECT_EQ(matched->value, "cdc_acm") << "line " << rule.line;
            const Pair* protocol = rule.find("ATTRS", "bInterfaceProtocol");
            ASSERT_NE(protocol, nullptr) << "line " << rule.line;
            EXPECT_EQ(protocol->op + protocol->value, "==00");
        }
    }
    // Only serial devices, and not on removal.
    ASSERT_GE(rules.size(), 2u);
    // The first two rules are checked by position: rule 0 must match ACTION=="remove" and rule 1
    // SUBSYSTEM!="tty".
    EXPECT_EQ(rules[0].find("ACTION")->op + rules[0].find("ACTION")->value, "==remove");
    EXPECT_EQ(rules[1].find("SUBSYSTEM")->op + rules[1].find("SUBSYSTEM")->value, "!=tty");
}

}  // namespace
}  // namespace varnel
