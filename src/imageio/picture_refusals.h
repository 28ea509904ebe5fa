#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// Why a picture file cannot be read: each reason is a sentence of its own with a key, worded in
// English here, and its numbers and names put in for "%1", "%2"...  The window says the same
// reasons in its own language by finding the key of an English sentence again.

// The reason of `key` with `args` put in.  An unknown key is a fault of the caller.
std::string pictureRefusal(std::string_view key, const std::vector<std::string>& args = {});

// The whole message of a file that cannot be read: "The file "NAME" cannot be loaded as a
// picture: REASON."
std::string pictureFileRefusal(const std::string& name, const std::string& reason);

struct MatchedRefusal {
    std::string key;
    std::vector<std::string> args;
};

// The key and the arguments a sentence made by pictureRefusal or pictureFileRefusal was made
// from; nothing for any other text.  Where several wordings fit, the one with more words of its
// own wins ("… more than %1 elements" over "… more than %1").
std::optional<MatchedRefusal> matchPictureRefusal(std::string_view text);

// Every key, for whoever keeps the sentences in other languages.
std::vector<std::string> pictureRefusalKeys();

}  // namespace varnel
