#pragma once

#include <string>
#include <vector>

#include "core/save/RecordList.h"

namespace Tesk::Save {

struct CloudData;

/// The game's rules on the values of a record that comes from outside (its file, the cloud
/// copy), beyond what the save format checks. A value that says the bytes are not what the game
/// wrote, where no stand-in would be honest (gold, a stake, a level), fails the record: false
/// with `error` naming the member, and the caller treats the record as damaged. A value with an
/// obvious sane stand-in in a record worth keeping (a count below zero) is corrected in place
/// and described by one line in `notes`.
class RecordRules {
public:
    template <ListedRecord T>
    static bool Apply(T& record, std::vector<std::string>& notes, std::string& error) {
        return ApplyAny(AnyRecord(&record), notes, error);
    }
    /// The four records of the cloud copy, each by its own rules.
    static bool Apply(CloudData& record, std::vector<std::string>& notes, std::string& error);

private:
    // Each record's rules are in the source file.
    static bool ApplyAny(AnyRecord record, std::vector<std::string>& notes, std::string& error);
};

}  // namespace Tesk::Save
