#pragma once
// Removal from the repeated id fields of the save data (owned districts,
// held cards, a district's pieces). The order is kept: a loaded game
// rebuilds its lists from these fields, and the rules take the first of a
// list (the bankrupt's next district, the next card), so a game saved and
// loaded plays on as it would have without the save.
#include <google/protobuf/repeated_field.h>

template <typename T, typename V>
bool RemoveRepeatedId(V value, google::protobuf::RepeatedField<T>* field) {
  for (int i = 0; i < field->size(); ++i) {
    if (field->Get(i) == static_cast<T>(value)) {
      field->erase(field->begin() + i);
      return true;
    }
  }
  return false;
}

template <typename T, typename V>
bool ContainsRepeatedId(const google::protobuf::RepeatedField<T>& field, V value) {
  for (const T& v : field) {
    if (v == static_cast<T>(value)) return true;
  }
  return false;
}
