/* The interface of a game-state plug-in ("<name>.qmmod.so" beside the
 * program). Plain C, so that a plug-in can be built with any compiler.
 *
 * The plug-in exports
 *   KqmGameStateHandler* CreateHandler(void);
 *   void DestroyHandler(KqmGameStateHandler* handler);
 * CreateHandler makes one handler (null: the plug-in declines and is
 * unloaded); DestroyHandler ends it when the game shuts down. A plug-in
 * without both entries is unloaded unused.
 *
 * A handler is a table of the seven handler operations, in the order of the
 * engine's handler interface, and the plug-in's own context. The engine calls
 * operations 2 to 7; the first, the handler's own clean-up, is for the
 * plug-in's DestroyHandler and never called by the engine. A null operation
 * answers as the engine's default handler does (false; a read passes
 * through). Every call comes from the game's main thread. */
#ifndef KESTRANE_GAME_STATE_PLUGIN_ABI_H
#define KESTRANE_GAME_STATE_PLUGIN_ABI_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KqmGameStateHandler {
  void* context;
  /* 1: the handler's own clean-up (for DestroyHandler). */
  void (*destroy)(void* context);
  /* 2: offered every write of the game-state board; non-zero consumes it. */
  int (*on_set_state)(void* context, const char* key, const char* value);
  /* 3: offered every read with the value so far; returns the value to pass
   * on (the plug-in's text, valid until its next call), or null to pass the
   * value on unchanged. */
  const char* (*on_get_state)(void* context, const char* key, const char* value);
  /* 4 to 7: non-zero answers yes. */
  int (*query_restart_mode)(void* context);
  int (*query_jump_to_menu)(void* context);
  int (*query_mute_game)(void* context);
  int (*query_pause)(void* context);
} KqmGameStateHandler;

typedef KqmGameStateHandler* (*KqmCreateHandlerFunction)(void);
typedef void (*KqmDestroyHandlerFunction)(KqmGameStateHandler* handler);

#ifdef __cplusplus
}
#endif

#endif
