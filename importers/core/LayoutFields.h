#pragma once
// Building blocks of a reference-line layout: short constructors for the field tables
// and the edits a family makes to a copy of the reference layout (drop the fields a
// later version appended, add its own, change a tree key list).
#include "importers/core/RefLine.h"
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace velmo::importers::refline::fields {

inline Field f(const char* name, Form form, int width = 0)
{
    Field x;
    x.name = name;
    x.form = form;
    x.width = width;
    return x;
}
inline Field u8(const char* n) { return f(n, Form::U8); }
inline Field s16(const char* n) { return f(n, Form::S16); }
inline Field num(const char* n, int k) { return f(n, k == 2 ? Form::Num2 : k == 3 ? Form::Num3 : Form::Num4); }
inline Field z(const char* n, int w) { return f(n, Form::Z, w); }
inline Field none(const char* n, double init = 0)
{
    Field x = f(n, Form::None);
    x.init = init;
    return x;
}
// Present from version `v` on; `init` when absent.
inline Field at(Field x, int v, double init = 0)
{
    x.from = v;
    x.init = init;
    return x;
}
inline Field upTo(Field x, int v)
{
    x.until = v;
    return x;
}
inline Field init(Field x, double v)
{
    x.init = v;
    return x;
}
inline Field ifSlot(Field x, const char* cond)
{
    x.flags |= IfSlot;
    x.cond = cond;
    return x;
}
inline Field keep(Field x, int w)
{
    x.keep = w;
    return x;
}
inline Field members(const char* n, int capacity, Form m, Form m2 = Form::None)
{
    Field x = f(n, Form::Members, capacity);
    x.memberForm = m;
    x.memberForm2 = m2;
    return x;
}
inline Block block(std::vector<Field> fields)
{
    Block b;
    b.fields = std::move(fields);
    return b;
}
inline List list(int capacity, std::vector<Field> fields)
{
    List l;
    l.capacity = capacity;
    l.entry = block(std::move(fields));
    return l;
}
inline void append(std::vector<Field>& to, std::initializer_list<const char*> names, Form form)
{
    for (const char* n : names) to.push_back(f(n, form));
}

// ---------------------------------------------------------------- edits of a copy

// Removes the fields that appear from version `v` on (a family whose later versions
// appended other bytes adds its own after this).
inline void dropFrom(Block& b, int v)
{
    std::erase_if(b.fields, [v](const Field& x) { return x.from >= v; });
}

inline Field& field(Block& b, const char* name)
{
    for (Field& x : b.fields)
        if (x.name && std::strcmp(x.name, name) == 0) return x;
    throw std::logic_error(std::string("layout has no field ") + name);
}

inline std::vector<Emit>::iterator findKey(std::vector<Emit>& keys, const char* key)
{
    const auto it = std::find_if(keys.begin(), keys.end(), [key](const Emit& e) { return std::strcmp(e.key, key) == 0; });
    if (it == keys.end()) throw std::logic_error(std::string("tree keys lack ") + key);
    return it;
}
inline void eraseKey(std::vector<Emit>& keys, const char* key) { keys.erase(findKey(keys, key)); }
inline void insertKeyBefore(std::vector<Emit>& keys, const char* before, Emit e) { keys.insert(findKey(keys, before), e); }

} // namespace velmo::importers::refline::fields
