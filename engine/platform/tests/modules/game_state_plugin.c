/* A game-state plug-in for the tests, built once per name. It consumes writes
 * of the key equal to its name, prefixes reads with its name, answers the
 * pause query when PLUGIN_PAUSES is set, and appends "create <name>" and
 * "destroy <name>" to the file named by KESTRANE_TEST_PLUGIN_LOG. With
 * PLUGIN_RECORDS it also appends "set <name> <key>" for every write it is
 * offered and leaves reads as they are. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "engine/platform/game_state_plugin_abi.h"

static char g_answer[256];

static void NoteWith(const char* what, const char* detail) {
  const char* path = getenv("KESTRANE_TEST_PLUGIN_LOG");
  if (!path) return;
  FILE* log = fopen(path, "a");
  if (!log) return;
  fprintf(log, "%s %s%s%s\n", what, PLUGIN_NAME, detail ? " " : "", detail ? detail : "");
  fclose(log);
}

static void Note(const char* what) { NoteWith(what, NULL); }

static int OnSetState(void* context, const char* key, const char* value) {
  (void)context;
  (void)value;
#ifdef PLUGIN_RECORDS
  NoteWith("set", key);
#endif
  return strcmp(key, PLUGIN_NAME) == 0;
}

static const char* OnGetState(void* context, const char* key, const char* value) {
  (void)context;
  (void)key;
#ifdef PLUGIN_RECORDS
  /* A recorder passes reads on unchanged. */
  (void)value;
  return NULL;
#else
  snprintf(g_answer, sizeof g_answer, "%s:%s", PLUGIN_NAME, value);
  return g_answer;
#endif
}

static int QueryPause(void* context) {
  (void)context;
#ifdef PLUGIN_PAUSES
  return 1;
#else
  return 0;
#endif
}

static KqmGameStateHandler g_handler = {
    NULL, NULL, OnSetState, OnGetState, NULL, NULL, NULL, QueryPause,
};

KqmGameStateHandler* CreateHandler(void) {
  Note("create");
#ifdef PLUGIN_DECLINES
  return NULL;
#else
  return &g_handler;
#endif
}

#ifndef PLUGIN_WITHOUT_DESTROY
void DestroyHandler(KqmGameStateHandler* handler) {
  if (handler == &g_handler) Note("destroy");
}
#endif
