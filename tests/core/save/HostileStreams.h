#pragma once

// Hand-made binary-formatter streams for the shapes our writer never produces: the reader's
// hostile-input table, its memory check and the fuzz corpus are built from them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tesk::Save::TestStreams {

using Bytes = std::vector<std::uint8_t>;

struct Stream {
    Bytes Data;

    Stream& U8(int v) {
        Data.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    Stream& I32(std::int64_t v) {
        for (int i = 0; i < 4; ++i) {
            U8(static_cast<int>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF));
        }
        return *this;
    }
    Stream& Str(const std::string& s) {
        std::size_t length = s.size();
        do {
            const int low = static_cast<int>(length & 0x7F);
            length >>= 7;
            U8(length != 0 ? (low | 0x80) : low);
        } while (length != 0);
        Data.insert(Data.end(), s.begin(), s.end());
        return *this;
    }
    Stream& Header(int root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Stream& Library(int id = 2) { return U8(12).I32(id).Str("L"); }
    // Class `name` with one member "Next" declared as class `declared` of library 2.
    Stream& Node(int id, const std::string& name, const std::string& declared = "A") {
        return U8(5).I32(id).Str(name).I32(1).Str("Next").U8(4).Str(declared).I32(2).I32(2);
    }
    Stream& Ref(int id) { return U8(9).I32(id); }
    Stream& Null() { return U8(10); }
    // Class "R" whose member "L" is a list of class A, referring to the list record `list`.
    Stream& ListHolder(int list) {
        return U8(5).I32(1).Str("R").I32(1).Str("L").U8(3).Str(ListName()).I32(2).Ref(list);
    }
    Stream& List(int id, int items, std::int64_t size) {
        return U8(4)
            .I32(id)
            .Str(ListName())
            .I32(3)
            .Str("_items")
            .Str("_size")
            .Str("_version")
            .U8(4)
            .U8(0)
            .U8(0)
            .Str("A[]")
            .I32(2)
            .U8(8)
            .U8(8)
            .Ref(items)
            .I32(size)
            .I32(0);
    }
    Stream& Array(int id, std::int64_t length) {
        return U8(7).I32(id).U8(0).I32(1).I32(length).U8(4).Str("A").I32(2);
    }
    Stream& End() { return U8(11); }

    static std::string ListName() { return "System.Collections.Generic.List`1[[A, L]]"; }
    static std::string ByteListName() {
        return "System.Collections.Generic.List`1[[System.Byte, mscorlib]]";
    }
};

// A chain of `length` objects, each referring to the next.
inline Stream Chain(int length) {
    Stream s;
    s.Header().Library();
    for (int id = 1; id <= length; ++id) {
        if (id == 1) {
            s.Node(id, "A");
        } else {
            s.U8(1).I32(id).I32(1);  // the same class again
        }
        id < length ? s.Ref(id + 1) : s.Null();
    }
    return s.End(), s;
}

// A root of `lists` members, each a list of bytes over one shared array of `length` bytes; the
// list records differ in their version unless `sameVersion`.
inline Stream SharedPrimitiveArray(int lists, int length, bool sameVersion = false) {
    const int array = lists + 2;
    Stream s;
    s.Header().Library().U8(5).I32(1).Str("R").I32(lists);
    for (int i = 0; i < lists; ++i) {
        s.Str("m" + std::to_string(i));
    }
    for (int i = 0; i < lists; ++i) {
        s.U8(3);
    }
    for (int i = 0; i < lists; ++i) {
        s.Str(Stream::ByteListName());
    }
    s.I32(2);
    for (int i = 0; i < lists; ++i) {
        const int id = i + 2;
        if (i == 0) {
            s.U8(4).I32(id).Str(Stream::ByteListName()).I32(3);
            s.Str("_items").Str("_size").Str("_version").U8(7).U8(0).U8(0).U8(2).U8(8).U8(8);
        } else {
            s.U8(1).I32(id).I32(2);
        }
        s.Ref(array).I32(length).I32(sameVersion ? 0 : i);
    }
    s.U8(15).I32(array).I32(length).U8(2);
    s.Data.insert(s.Data.end(), static_cast<std::size_t>(length), 7);
    return s.End(), s;
}

// A small root followed by `count` empty string records nothing refers to.
inline Stream EmptyStrings(int count) {
    Stream s;
    s.Header().Library().Node(1, "A").Null();
    for (int i = 0; i < count; ++i) {
        s.U8(6).I32(i + 2).Str("");
    }
    return s.End(), s;
}

// A root of `lists` lists of class A, all over one array of `length` null slots.
inline Stream SharedObjectArray(int lists, int length) {
    const int array = lists + 2;
    Stream s;
    s.Header().Library().U8(5).I32(1).Str("R").I32(lists);
    for (int i = 0; i < lists; ++i) {
        s.Str("m" + std::to_string(i));
    }
    for (int i = 0; i < lists; ++i) {
        s.U8(3);
    }
    for (int i = 0; i < lists; ++i) {
        s.Str(Stream::ListName());
    }
    s.I32(2);
    for (int i = 0; i < lists; ++i) {
        const int id = i + 2;
        if (i == 0) {
            s.U8(4).I32(id).Str(Stream::ListName()).I32(3);
            s.Str("_items").Str("_size").Str("_version").U8(4).U8(0).U8(0).Str("A[]").I32(2);
            s.U8(8).U8(8);
        } else {
            s.U8(1).I32(id).I32(2);
        }
        s.Ref(array).I32(length).I32(i);
    }
    s.Array(array, length).U8(14).I32(length);
    return s.End(), s;
}

// A root referring to `objects` instances of one class with `members` Boolean members whose
// names are `nameLength` long: every instance copies every name.
inline Stream WideObjects(int objects, int members, int nameLength) {
    Stream s;
    s.Header().Library().U8(5).I32(1).Str("R").I32(objects);
    for (int i = 0; i < objects; ++i) {
        s.Str("o" + std::to_string(i));
    }
    for (int i = 0; i < objects; ++i) {
        s.U8(4);
    }
    for (int i = 0; i < objects; ++i) {
        s.Str("W").I32(2);
    }
    s.I32(2);
    for (int i = 0; i < objects; ++i) {
        const int id = i + 2;
        if (i == 0) {
            s.U8(5).I32(id).Str("W").I32(members);
            for (int m = 0; m < members; ++m) {
                std::string name = std::to_string(m);
                name.resize(static_cast<std::size_t>(nameLength), 'x');
                s.Str(name);
            }
            for (int m = 0; m < members; ++m) {
                s.U8(0);
            }
            for (int m = 0; m < members; ++m) {
                s.U8(1);
            }
            s.I32(2);
        } else {
            s.U8(1).I32(id).I32(2);
        }
        for (int m = 0; m < members; ++m) {
            s.U8(1);
        }
    }
    return s.End(), s;
}

}  // namespace Tesk::Save::TestStreams
