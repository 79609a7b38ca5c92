#pragma once
// Routes the script library's file reading (luaL_loadfile, and so loadfile,
// dofile and require) through the engine's file layer, so that scripts are
// found by virtual name in the assets, the pack files and the data folders.

// Installs the routing; safe to call more than once. Every TScript calls it.
void UseEngineFilesForScripts();
