#pragma once
// The property of a stored record field: a getter named Name() and a setter SetName(v) that assigns
// the field and then saves it under the field's name (the binding decides from the field's policy
// whether anything is written).

#include <utility>

#define QUILLO_RECORD_PROPERTY(Type, Name, field) \
    const Type& Name() const {                    \
        return field;                             \
    }                                             \
    void Set##Name(Type v) {                      \
        field = std::move(v);                     \
        SaveField(#field, field);                 \
    }
