/* A recording high-score server library for the tests. Every call of an
 * entry point is appended to a text the test reads back through
 * Stub_Recording, one line per call; the status and the answer are set by
 * the test through Stub_SetAnswer. Built twice: whole, and with
 * STUB_PARTIAL without the score submission, the answer and the two
 * optional set-up calls. */
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kHandle = 7 };

static char* g_recording = NULL;
static size_t g_length = 0;
static int g_status = 0;
static const char* g_contents = NULL;

static void Record(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char line[4096];
  int n = vsnprintf(line, sizeof line - 1, format, args);
  va_end(args);
  if (n < 0) return;
  if ((size_t)n > sizeof line - 2) n = (int)(sizeof line - 2);
  line[n++] = '\n';
  char* grown = realloc(g_recording, g_length + (size_t)n + 1);
  if (!grown) return;
  g_recording = grown;
  memcpy(g_recording + g_length, line, (size_t)n);
  g_length += (size_t)n;
  g_recording[g_length] = '\0';
}

static const char* Text(const char* text) { return text ? text : "(null)"; }

static void RecordList(const char* name, const char** items, int count) {
  char joined[1024] = "";
  for (int i = 0; i < count; ++i) {
    if (i > 0) strncat(joined, "|", sizeof joined - strlen(joined) - 1);
    strncat(joined, Text(items[i]), sizeof joined - strlen(joined) - 1);
  }
  Record("  %s[%d]=%s", name, count, joined);
}

/* The test's controls. */
void Stub_Reset(void) {
  free(g_recording);
  g_recording = NULL;
  g_length = 0;
  g_status = 0;
  g_contents = NULL;
}
/* The recording goes with the library when it is unloaded. */
__attribute__((destructor)) static void FreeRecording(void) { Stub_Reset(); }

const char* Stub_Recording(void) { return g_recording ? g_recording : ""; }
/* contents stays the test's; NULL makes GetContents answer NULL. */
void Stub_SetAnswer(int status, const char* contents) {
  g_status = status;
  g_contents = contents;
}

int HiscoreServer_CreateLocalServer(void) {
  Record("CreateLocalServer");
  return kHandle;
}

#ifndef STUB_PARTIAL
void HiscoreServer_SetServerInfo(int handle, const char* game, const char* key, const char** modes, int mode_count,
                                 const char** medals, int medal_count) {
  Record("SetServerInfo(%d, %s, %s)", handle, Text(game), Text(key));
  RecordList("modes", modes, mode_count);
  RecordList("medals", medals, medal_count);
}

void HiscoreServer_LoadServerDefFile(int handle) { Record("LoadServerDefFile(%d)", handle); }
#endif

void HiscoreServer_RequestCategoryInformation(int handle, const char* game) {
  Record("RequestCategoryInformation(%d, %s)", handle, Text(game));
}

void HiscoreServer_RequestScores(int handle, const char* game, const char* type, const char* table,
                                 const char* name) {
  Record("RequestScores(%d, %s, %s, %s, %s)", handle, Text(game), Text(type), Text(table), Text(name));
}

#ifndef STUB_PARTIAL
void HiscoreServer_SubmitScore(int handle, const char* game, const char* type, const char* name,
                               const char* password, const char* guid, const char* version, const char* data,
                               int score, const char* key, const char* extra) {
  Record("SubmitScore(%d, %s, %s, %s, %s, %s, %s, %s, %d, %s, %s)", handle, Text(game), Text(type), Text(name),
         Text(password), guid && strlen(guid) == 32 ? "GUID" : Text(guid), Text(version), Text(data), score,
         Text(key), Text(extra));
}
#endif

void HiscoreServer_SubmitMedals(int handle, const char* game, const char* type, const char* name,
                                const char* password, const char* medals, const char* key) {
  Record("SubmitMedals(%d, %s, %s, %s, %s, %s, %s)", handle, Text(game), Text(type), Text(name), Text(password),
         Text(medals), Text(key));
}

int HiscoreServer_GetStatus(int handle) {
  (void)handle;
  return g_status;
}

#ifndef STUB_PARTIAL
const char* HiscoreServer_GetContents(int handle) {
  Record("GetContents(%d)", handle);
  return g_contents;
}
#endif

void HiscoreServer_FreeLocalServer(int handle) { Record("FreeLocalServer(%d)", handle); }
