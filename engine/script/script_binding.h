#pragma once
// Member functions of engine and game objects offered to scripts as global
// functions.
//
// A binding is a script closure whose one upvalue is a binding record: a
// full userdata holding the object and the member-function pointer (for a
// plain function, the function pointer alone). The closure's native function
// is a thunk made for the call signature; it takes the record, converts the
// arguments (script_binding_conversion.h), calls and pushes the result.
// Registering a name again replaces the global: the newest binding wins.
//
// The record does not keep its object alive. Objects that live as long as
// the state bind with BindScriptFunction and never remove anything. Objects
// that live shorter bind through a TScriptBindings they own
// (script_bindings.h): when it goes, it empties each record, so a script
// that kept a reference to one of the functions gets a script error instead
// of a call into a freed object, and it sets each global that still holds
// its function to nil.
//
// Registration leaves the stack as it was. A script error raised inside a
// bound function travels to the caller's protected call as usual.
#include <cstddef>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/script/lua/lua.h"
#include "engine/script/script_binding_conversion.h"

// What every member binding record starts with: the object, emptied when its
// owner is gone.
struct TScriptBindingRecord {
  void* object;
};

namespace script_binding {

template <class Method>
struct MemberRecord : TScriptBindingRecord {
  Method method;
};

template <class Function>
struct PlainRecord {
  Function function;
};

// Raises the script error for a call through an emptied record.
int ObjectGone(lua_State* L);

// Converts the arguments, calls, pushes the result; answers the result count.
template <class R, class... A, class Call, std::size_t... I>
int Invoke(lua_State* L, Call&& call, std::index_sequence<I...>) {
  std::tuple<Arg<std::remove_cvref_t<A>>...> args{
      Arg<std::remove_cvref_t<A>>(L, static_cast<int>(I) + 1)...};
  (void)args;
  if constexpr (std::is_void_v<R>) {
    call(std::get<I>(args).Get()...);
    return 0;
  } else {
    return Result<std::remove_cvref_t<R>>::Push(L, call(std::get<I>(args).Get()...));
  }
}

template <class Record>
Record* RecordOf(lua_State* L) {
  return static_cast<Record*>(lua_touserdata(L, lua_upvalueindex(1)));
}

template <class C, class Method, class R, class... A>
int MemberThunk(lua_State* L) {
  auto* record = RecordOf<MemberRecord<Method>>(L);
  if (!record || !record->object) return ObjectGone(L);
  // Copied out first: the call may destroy the owner and empty the record.
  C* object = static_cast<C*>(record->object);
  Method method = record->method;
  return Invoke<R, A...>(
      L, [object, method](auto&&... a) -> R { return (object->*method)(std::forward<decltype(a)>(a)...); },
      std::index_sequence_for<A...>{});
}

template <class C, class Method>
int RawMemberThunk(lua_State* L) {
  auto* record = RecordOf<MemberRecord<Method>>(L);
  if (!record || !record->object) return ObjectGone(L);
  C* object = static_cast<C*>(record->object);
  Method method = record->method;
  return (object->*method)(L);
}

template <class Function, class R, class... A>
int PlainThunk(lua_State* L) {
  auto* record = RecordOf<PlainRecord<Function>>(L);
  Function function = record->function;
  return Invoke<R, A...>(
      L, [function](auto&&... a) -> R { return function(std::forward<decltype(a)>(a)...); },
      std::index_sequence_for<A...>{});
}

// Pushes a new record userdata of exactly the record's size.
template <class Record>
Record* PushRecord(lua_State* L, const Record& init) {
  void* memory = lua_newuserdata(L, sizeof(Record));
  return new (memory) Record(init);
}

// The class a member function belongs to and its thunk, for plain and const
// members. The object is stored as a pointer to that class, so a member of a
// base class is called on the right subobject.
template <class Method>
struct MethodTraits;
template <class K, class R, class... A>
struct MethodTraits<R (K::*)(A...)> {
  using Class = K;
  static constexpr lua_CFunction kThunk = &MemberThunk<K, R (K::*)(A...), R, A...>;
};
template <class K, class R, class... A>
struct MethodTraits<R (K::*)(A...) const> {
  using Class = const K;
  static constexpr lua_CFunction kThunk = &MemberThunk<const K, R (K::*)(A...) const, R, A...>;
};

// With the record userdata on top of the stack and the name below it: makes
// the closure and stores it as the global (popping both). With pin, a handle
// on the record userdata is stored there first, so that the record outlives
// a replaced or removed global for as long as its owner may still write it.
void SetBoundGlobal(lua_State* L, lua_CFunction thunk, TLuaObjectWrapper** pin);

}  // namespace script_binding

// Binds a member function of an object to the global name. For owners that
// live as long as the state; others use TScriptBindings.
template <class C, class Method>
TScriptBindingRecord* BindScriptFunction(lua_State* L, const char* name, C* object, Method method,
                                         TLuaObjectWrapper** pin = nullptr) {
  using Traits = script_binding::MethodTraits<Method>;
  using Record = script_binding::MemberRecord<Method>;
  lua_pushstring(L, name);
  Record init;
  init.object = const_cast<void*>(static_cast<const void*>(static_cast<typename Traits::Class*>(object)));
  init.method = method;
  Record* record = script_binding::PushRecord(L, init);
  script_binding::SetBoundGlobal(L, Traits::kThunk, pin);
  return record;
}

// Binds a raw member function: it reads its own arguments from the stack and
// answers how many results it pushed.
template <class C, class K>
TScriptBindingRecord* BindRawScriptFunction(lua_State* L, const char* name, C* object,
                                            int (K::*method)(lua_State*),
                                            TLuaObjectWrapper** pin = nullptr) {
  using Method = int (K::*)(lua_State*);
  using Record = script_binding::MemberRecord<Method>;
  lua_pushstring(L, name);
  Record init;
  init.object = static_cast<void*>(static_cast<K*>(object));
  init.method = method;
  Record* record = script_binding::PushRecord(L, init);
  script_binding::SetBoundGlobal(L, &script_binding::RawMemberThunk<K, Method>, pin);
  return record;
}

// Binds a plain function to the global name.
template <class R, class... A>
void BindScriptFunction(lua_State* L, const char* name, R (*function)(A...)) {
  using Function = R (*)(A...);
  lua_pushstring(L, name);
  script_binding::PushRecord(L, script_binding::PlainRecord<Function>{function});
  script_binding::SetBoundGlobal(L, &script_binding::PlainThunk<Function, R, A...>, nullptr);
}

// Sets the global to nil: a script that calls it gets the error for calling
// nil.
void UnbindScriptFunction(lua_State* L, const char* name);
