#pragma once
// Class identity of the entity layer. Every class answers GetClassName and
// IsKindOf with a class id: the address of an object that belongs to that
// class alone. Which ids a class accepts is fixed per class, not derived
// from the C++ hierarchy: the concrete entities accept their own id and
// those of KVEntity and KVAssetConfig, not the ids of the classes between.
// Code that needs a particular C++ base (a parent's screen position) uses
// the C++ type instead.
using KVClassId = const void*;
