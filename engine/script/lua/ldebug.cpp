// The debug interface, run-time error messages (with the names of the
// variables involved) and the checker that every loaded chunk passes.
//
// [SECTION] Hooks and stack levels
// [SECTION] Function information
// [SECTION] Code checker
// [SECTION] Variable names for messages
// [SECTION] Errors
#include "engine/script/lua/ldebug.h"

#include <stdarg.h>
#include <string.h>

#include "engine/script/lua/ldo.h"
#include "engine/script/lua/lfunc.h"
#include "engine/script/lua/lopcodes.h"
#include "engine/script/lua/lstring.h"
#include "engine/script/lua/ltable.h"
#include "engine/script/lua/lvm.h"

// Answers questions about active calls, words run-time errors and checks the instructions of a
// function prototype. Whatever concerns an active call starts from its CallInfo: the instruction
// in progress gives the line, the names of live locals and, by searching back for what filled a
// register, a description of a value. The type, arithmetic and comparison errors all end in
// luaG_runerror, which formats the text, adds the position and passes it to luaG_errormsg; that
// runs the error handler, if one is set, and throws. The checker needs no running state: it makes
// one pass over a prototype and stops at the first failed condition.
static const char *getfuncname(CallInfo *ci, const char **name);

#define isLua(ci) (!((ci)->state & CI_C))

// The saved pc points to the next instruction, so pcRel takes one off to name the one in progress.
// A C frame has no instructions and gives -1.
static int currentpc(CallInfo *ci) {
  if (!isLua(ci)) return -1;
  return pcRel(ci->savedpc, ci_func(ci)->l.p);
}

int luaG_currentline(lua_State *, CallInfo *ci) {
  int pc = currentpc(ci);
  // -1 means a C function; a script function without line data gives 0 instead, through getline.
  if (pc < 0) return -1;
  return getline(ci_func(ci)->l.p, pc);
}

// ---------------------------------------------------------------------------
// [SECTION] Hooks and stack levels
// ---------------------------------------------------------------------------

LUA_API int lua_sethook(lua_State *L, lua_Hook func, int mask, int count) {
  // A null function or an empty mask switches off both, so the two never disagree about whether a
  // hook is set.
  if (func == NULL || mask == 0) {
    mask = 0;
    func = NULL;
  }
  L->hook = func;
  L->basehookcount = count;
  // Must follow the store to basehookcount, because the macro copies that field into the running
  // counter.
  resethookcount(L);
  L->hookmask = cast(lu_byte, mask);
  L->hookinit = 0;
  return 1;
}

LUA_API lua_Hook lua_gethook(lua_State *L) { return L->hook; }
LUA_API int lua_gethookmask(lua_State *L) { return L->hookmask; }
LUA_API int lua_gethookcount(lua_State *L) { return L->basehookcount; }

LUA_API int lua_getstack(lua_State *L, int level, lua_Debug *ar) {
  CallInfo *ci;
  // Walks from the newest frame down. A script frame counts for itself and for each frame that
  // tail calls replaced: with level 1 and a top frame that has two tail calls, level goes 1, 0,
  // then -2, and the negative value means the level asked for is one of the lost frames.
  for (ci = L->ci; level > 0 && ci > L->base_ci; ci--) {
    level--;
    if (!(ci->state & CI_C)) level -= ci->tailcalls;
  }
  if (level > 0 || ci == L->base_ci) return 0;
  // The frame is kept as an index, which stays good when the CallInfo array is reallocated. Index
  // 0 belongs to no real level, so it stands for a lost tail call, and lua_getinfo reads it that
  // way.
  ar->i_ci = (level < 0) ? 0 : cast(int, ci - L->base_ci);
  return 1;
}

static Proto *getluaproto(CallInfo *ci) { return (isLua(ci) ? ci_func(ci)->l.p : NULL); }

LUA_API const char *lua_getlocal(lua_State *L, const lua_Debug *ar, int n) {
  CallInfo *ci = L->base_ci + ar->i_ci;
  Proto *fp = getluaproto(ci);
  // Which name belongs to local n depends on the pc, as registers are reused by variables with
  // separate scopes.
  const char *name = fp ? luaF_getlocalname(fp, n, currentpc(ci)) : NULL;
  if (name) {
    // ci->base is read after this check, since growing the stack rewrites the base of every frame.
    // Local 1 lives at base itself, hence n - 1 below.
    luaD_checkstack(L, 1);
    setobjs2s(L->top, ci->base + (n - 1));
    L->top++;
  }
  return name;
}

LUA_API const char *lua_setlocal(lua_State *L, const lua_Debug *ar, int n) {
  CallInfo *ci = L->base_ci + ar->i_ci;
  Proto *fp = getluaproto(ci);
  // The value is popped whether or not the local exists. It still lies in the slot at L->top, from
  // which it is copied below.
  L->top--;
  const char *name = fp ? luaF_getlocalname(fp, n, currentpc(ci)) : NULL;
  // Names that begin with a parenthesis cannot be identifiers of a script; they mark internal
  // variables, which lua_getlocal may read but which are not written here.
  if (!name || name[0] == '(')
    name = NULL;
  else
    setobjs2s(ci->base + (n - 1), L->top);
  return name;
}

// ---------------------------------------------------------------------------
// [SECTION] Function information
// ---------------------------------------------------------------------------

static void funcinfo(lua_Debug *ar, StkId func) {
  Closure *cl = clvalue(func);
  if (cl->c.isC) {
    ar->source = "=[C]";
    ar->linedefined = -1;
    ar->what = "C";
  } else {
    // The leading '=' makes luaO_chunkid show the rest of the name as it stands.
    ar->source = cl->l.p->source ? getstr(cl->l.p->source) : "=?";
    ar->linedefined = cl->l.p->lineDefined;
    ar->what = (ar->linedefined == 0) ? "main" : "Lua";
  }
  luaO_chunkid(ar->short_src, ar->source, LUA_IDSIZE);
}

static const char *travglobals(lua_State *L, const TObject *o) {
  Table *g = hvalue(gt(L));
  // Scans the hash part alone, where string keys live, from the last node to the first. A function
  // stored under several global names gets the one met first, so the answer depends on table
  // layout.
  int i = sizenode(g);
  while (i--) {
    Node *n = gnode(g, i);
    if (luaO_rawequalObj(o, gval(n)) && ttisstring(gkey(n))) return getstr(tsvalue(gkey(n)));
  }
  return NULL;
}

// The replaced frame no longer exists, so the fields are filled with constants and the option
// string is not consulted.
static void info_tailcall(lua_Debug *ar) {
  ar->name = ar->namewhat = "";
  ar->what = "tail";
  ar->linedefined = ar->currentline = -1;
  ar->source = "=(tail call)";
  luaO_chunkid(ar->short_src, ar->source, LUA_IDSIZE);
  ar->nups = 0;
}

static int getinfo(lua_State *L, const char *what, lua_Debug *ar, StkId f, CallInfo *ci) {
  int status = 1;
  for (; *what; what++) {
    switch (*what) {
      case 'S':
        funcinfo(ar, f);
        break;
      case 'l':
        ar->currentline = (ci) ? luaG_currentline(L, ci) : -1;
        break;
      case 'u':
        ar->nups = clvalue(f)->c.nupvalues;
        break;
      case 'n':
        // The calling instruction is asked first, as it tells how the function was reached; the
        // search by value through the globals is the fallback. An empty namewhat means that both
        // failed.
        ar->namewhat = (ci) ? getfuncname(ci, &ar->name) : NULL;
        if (ar->namewhat == NULL) {
          if ((ar->name = travglobals(L, f)) != NULL)
            ar->namewhat = "global";
          else
            ar->namewhat = "";
        }
        break;
      case 'f':
        luaD_checkstack(L, 1);
        setobj2s(L->top, f);
        L->top++;
        break;
      default:
        // An unknown letter makes the result 0, but the letters after it are still handled.
        status = 0;
    }
  }
  return status;
}

LUA_API int lua_getinfo(lua_State *L, const char *what, lua_Debug *ar) {
  int status = 1;
  // With '>' the function is taken from the top of the stack, not from a frame. There is then no
  // CallInfo, so 'l' gives -1 and 'n' can only search the globals.
  if (*what == '>') {
    StkId f = L->top - 1;
    if (!ttisfunction(f)) luaG_runerror(L, "value for `lua_getinfo' is not a function");
    status = getinfo(L, what + 1, ar, f, NULL);
    L->top--;
  } else if (ar->i_ci != 0) {
    CallInfo *ci = L->base_ci + ar->i_ci;
    // A function sits in the slot just below the base of its frame.
    status = getinfo(L, what, ar, ci->base - 1, ci);
  } else {
    info_tailcall(ar);
  }
  return status;
}

// ---------------------------------------------------------------------------
// [SECTION] Code checker
// ---------------------------------------------------------------------------

#define check(x)      \
  do {                \
    if (!(x)) return 0; \
  } while (0)

static int precheck(const Proto *pt) {
  check(pt->maxstacksize <= MAXSTACK);
  // The extra arguments of a vararg function are gathered in one table, which takes one register
  // after the fixed parameters.
  check(pt->numparams + pt->is_vararg <= pt->maxstacksize);
  // Line data is complete or absent: getline indexes it by pc after testing only that it exists.
  check(pt->sizelineinfo == pt->sizecode || pt->sizelineinfo == 0);
  check(pt->sizeupvalues == pt->nups || pt->sizeupvalues == 0);
  // A final return keeps execution from running off the end of the code.
  check(pt->sizecode > 0 && GET_OPCODE(pt->code[pt->sizecode - 1]) == OP_RETURN);
  return 1;
}

// Operands below maxstacksize are registers, those from MAXSTACK up are constants: MAXSTACK + 3
// means constant 3 and needs sizek of at least 4. Values between the two ranges are refused.
static int checkRK(const Proto *pt, int r) {
  return (r < pt->maxstacksize || (r >= MAXSTACK && r - MAXSTACK < pt->sizek));
}

#define checkreg(pt, reg) check((reg) < (pt)->maxstacksize)

// C of 0 leaves the number of results open, so they reach up to the stack top.
static int isopencall(Instruction i) {
  OpCode op = GET_OPCODE(i);
  return (op == OP_CALL || op == OP_TAILCALL) && GETARG_C(i) == 0;
}

int luaG_checkcode(const Proto *pt) {
  if (!precheck(pt)) return 0;
  for (int pc = 0; pc < pt->sizecode; pc++) {
    const Instruction i = pt->code[pc];
    int op = GET_OPCODE(i);
    // Has to come before the opcode is used to look up its mode.
    check(op < NUM_OPCODES);
    int a = GETARG_A(i);
    int b = 0, c = 0;
    // A jump has no register in A.
    if (op != OP_JMP) checkreg(pt, a);
    switch (getOpMode(cast(OpCode, op))) {
      case iABC:
        b = GETARG_B(i);
        c = GETARG_C(i);
        if (testOpMode(op, OpModeBreg)) {
          checkreg(pt, b);
        } else if (testOpMode(op, OpModeBrk)) {
          check(checkRK(pt, b));
        }
        if (testOpMode(op, OpModeCrk)) check(checkRK(pt, c));
        break;
      case iABx:
        b = GETARG_Bx(i);
        if (testOpMode(op, OpModeK)) check(b < pt->sizek);
        break;
      case iAsBx:
        b = GETARG_sBx(i);
        break;
    }
    if (testOpMode(op, OpModeT)) {
      // A test either runs the jump after it or skips over it, so both the next instruction and
      // the one beyond must exist.
      check(pc + 2 < pt->sizecode);
      check(GET_OPCODE(pt->code[pc + 1]) == OP_JMP);
    }
    // A consumer of an open list of values must follow the call making it.
    if ((op == OP_CALL || op == OP_TAILCALL || op == OP_RETURN) && b == 0 && op != OP_JMP) {
      check(pc > 0 && isopencall(pt->code[pc - 1]));
    }
    if (op == OP_SETLISTO) check(pc > 0 && isopencall(pt->code[pc - 1]));
    switch (op) {
      case OP_LOADBOOL:
        // A nonzero C skips the next instruction, so the landing place is pc + 2.
        if (c) check(pc + 2 < pt->sizecode);
        break;
      case OP_LOADNIL:
        check(b >= a);
        break;
      case OP_GETUPVAL:
      case OP_SETUPVAL:
        check(b < pt->nups);
        break;
      case OP_GETGLOBAL:
      case OP_SETGLOBAL:
        check(ttisstring(&pt->k[b]));
        break;
      case OP_SELF:
        // Besides A, this opcode fills A + 1 with the object, the first argument of the method.
        checkreg(pt, a + 1);
        break;
      case OP_CONCAT:
        check(b < c);
        checkreg(pt, c);
        break;
      case OP_NEWTABLE:
        check((b >> 3) <= 28);  // keeps the decoded array size inside an int
        break;
      case OP_JMP:
      case OP_FORLOOP:
      case OP_TFORPREP: {
        // Offsets count from the following instruction: at pc 4 an offset of -3 leads to 4 + 1 - 3
        // = 2.
        int dest = pc + 1 + b;
        check(0 <= dest && dest < pt->sizecode);
        if (op == OP_FORLOOP || op == OP_TFORPREP) checkreg(pt, a + 2);
        break;
      }
      case OP_TFORLOOP:
        checkreg(pt, a + c + 5);
        break;
      case OP_CALL:
      case OP_TAILCALL:
        // B counts the function and its arguments: B of 3 covers registers a to a + 2.
        if (b != 0) checkreg(pt, a + b - 1);
        if (c == 0) {
          check(pc + 1 < pt->sizecode);
          Instruction ni = pt->code[pc + 1];
          OpCode nop = GET_OPCODE(ni);
          check(((nop == OP_CALL || nop == OP_TAILCALL || nop == OP_RETURN) && GETARG_B(ni) == 0) ||
                nop == OP_SETLISTO);
          // The consumer's window starts below the results (a call needs its
          // function slot under them even when none come back).
          if (nop == OP_RETURN)
            check(GETARG_A(ni) <= a);
          else
            check(GETARG_A(ni) < a);
        } else if (c >= 2) {
          // C is one more than the number of results: C of 3 puts two in a and a + 1. C of 1 keeps
          // none and needs no check.
          checkreg(pt, a + c - 2);
        }
        break;
      case OP_RETURN:
        // B is one more than the number of values, so B of 3 returns a and a + 1.
        if (b > 0) checkreg(pt, a + b - 2);
        break;
      case OP_SETLIST:
        // The low bits of b give the last position in the batch, counted from zero: b of 2 stores
        // three values, from a + 1 to a + 3.
        checkreg(pt, a + (b & (LFIELDS_PER_FLUSH - 1)) + 1);
        break;
      case OP_SETLISTO:
        break;
      case OP_CLOSURE: {
        check(b < pt->sizep);
        int nup = pt->p[b]->nups;
        check(pc + nup < pt->sizecode);
        // The instructions after a closure are not executed as such; each tells where one upvalue
        // comes from, a register of this function or one of its own upvalues.
        for (int j = 1; j <= nup; j++) {
          Instruction ui = pt->code[pc + j];
          OpCode uop = GET_OPCODE(ui);
          check(uop == OP_GETUPVAL || uop == OP_MOVE);
          if (uop == OP_GETUPVAL)
            check(GETARG_B(ui) < pt->nups);
          else
            checkreg(pt, GETARG_B(ui));
        }
        // Steps over these descriptors so that the main loop does not check them as ordinary
        // instructions.
        pc += nup;
        break;
      }
      default:
        break;
    }
  }
  return 1;
}

// ---------------------------------------------------------------------------
// [SECTION] Variable names for messages
// ---------------------------------------------------------------------------

// The last instruction before `lastpc' that set register `reg', following
// forward jumps that stay inside the range (conditional expressions).
static int findsetreg(const Proto *p, int lastpc, int reg) {
  int last = -1;
  for (int pc = 0; pc < lastpc; pc++) {
    Instruction i = p->code[pc];
    OpCode op = GET_OPCODE(i);
    int a = GETARG_A(i);
    switch (op) {
      case OP_LOADNIL:
        if (a <= reg && reg <= GETARG_B(i)) last = pc;
        break;
      case OP_TFORLOOP:
        if (reg >= a + 2) last = pc;
        break;
      case OP_CALL:
      case OP_TAILCALL:
        // A call may overwrite its function slot and everything above it, so it counts as the
        // setter of all those registers.
        if (reg >= a) last = pc;
        break;
      case OP_JMP: {
        int dest = pc + 1 + GETARG_sBx(i);
        // At pc 10 an offset of 3 leads to 14: pc becomes 13 and the loop's increment does the
        // rest. Backward jumps and those beyond lastpc are passed over as plain instructions.
        if (pc < dest && dest <= lastpc) pc += GETARG_sBx(i);
        break;
      }
      case OP_CLOSURE:
        if (reg == a) last = pc;
        if (GETARG_Bx(i) < p->sizep) pc += p->p[GETARG_Bx(i)]->nups;
        break;
      default:
        if (testOpMode(op, OpModesetA) && reg == a) last = pc;
        if (op == OP_SELF && reg == a + 1) last = pc;
        break;
    }
  }
  return last;
}

static const char *kname(const Proto *p, int c) {
  // Only a constant string key can be named; a key held in a register shows as "?".
  if (c >= MAXSTACK && ttisstring(&p->k[c - MAXSTACK])) return svalue(&p->k[c - MAXSTACK]);
  return "?";
}

static const char *getobjname(CallInfo *ci, int stackpos, const char **name, int depth) {
  // The depth limit bounds the native recursion through chains of moves.
  if (!isLua(ci) || depth > 20) return NULL;
  Proto *p = ci_func(ci)->l.p;
  int pc = currentpc(ci);
  *name = luaF_getlocalname(p, stackpos + 1, pc);
  if (*name) return "local";
  int setpc = findsetreg(p, pc, stackpos);
  if (setpc < 0) return NULL;
  Instruction i = p->code[setpc];
  switch (GET_OPCODE(i)) {
    case OP_GETGLOBAL: {
      int g = GETARG_Bx(i);
      if (!ttisstring(&p->k[g])) return NULL;
      *name = svalue(&p->k[g]);
      return "global";
    }
    case OP_MOVE: {
      int a = GETARG_A(i);
      int b = GETARG_B(i);
      // Following only moves from a lower register makes each step go down, so the chain must end.
      if (b < a) return getobjname(ci, b, name, depth + 1);
      break;
    }
    case OP_GETTABLE:
      *name = kname(p, GETARG_C(i));
      return "field";
    case OP_SELF:
      *name = kname(p, GETARG_C(i));
      return "method";
    default:
      break;
  }
  return NULL;
}

static const char *getfuncname(CallInfo *ci, const char **name) {
  // After a tail call the frame below is not the one that made the call, and a C caller has no
  // call instruction to look at.
  if ((isLua(ci) && ci->tailcalls > 0) || !isLua(ci - 1)) return NULL;
  ci--;
  Instruction i = ci_func(ci)->l.p->code[currentpc(ci)];
  // A holds the register of the called function, so naming that register names the function. Calls
  // made by other opcodes, such as those for metamethods, get no name.
  if (GET_OPCODE(i) == OP_CALL || GET_OPCODE(i) == OP_TAILCALL)
    return getobjname(ci, GETARG_A(i), name, 0);
  return NULL;
}

static int isinstack(CallInfo *ci, const TObject *o) {
  // Compares slot by slot because `o' may point outside the stack, for instance to a constant,
  // where an ordering test between pointers means nothing.
  for (StkId p = ci->base; p < ci->top; p++)
    if (o == p) return 1;
  return 0;
}

// ---------------------------------------------------------------------------
// [SECTION] Errors
// ---------------------------------------------------------------------------

void luaG_typeerror(lua_State *L, const TObject *o, const char *op) {
  const char *name = NULL;
  const char *t = luaT_typenames[ttype(o)];
  // Only a value inside the current frame has a register number to search for. Calling an
  // undefined global f ends as "attempt to call global `f' (a nil value)".
  const char *kind = (isinstack(L->ci, o)) ? getobjname(L->ci, cast(int, o - L->base), &name, 0) : NULL;
  if (kind)
    luaG_runerror(L, "attempt to %s %s `%s' (a %s value)", op, kind, name, t);
  else
    luaG_runerror(L, "attempt to %s a %s value", op, t);
}

void luaG_concaterror(lua_State *L, StkId p1, StkId p2) {
  // The first operand is blamed unless it is a string; then the second must be the cause.
  if (ttisstring(p1)) p1 = p2;
  luaG_typeerror(L, p1, "concatenate");
}

void luaG_aritherror(lua_State *L, const TObject *p1, const TObject *p2) {
  TObject temp;
  // Blames the first operand that is not convertible: nil + 1 reports the nil, 1 + {} reports the
  // table.
  if (luaV_tonumber(p1, &temp) == NULL) p2 = p1;
  luaG_typeerror(L, p2, "perform arithmetic on");
}

void luaG_ordererror(lua_State *L, const TObject *p1, const TObject *p2) {
  const char *t1 = luaT_typenames[ttype(p1)];
  const char *t2 = luaT_typenames[ttype(p2)];
  if (strcmp(t1, t2) == 0)
    luaG_runerror(L, "attempt to compare two %s values", t1);
  else
    luaG_runerror(L, "attempt to compare %s with %s", t1, t2);
}

static void addinfo(lua_State *L, const char *msg) {
  CallInfo *ci = L->ci;
  // Only script code has a position to add. For a C function the message already on the stack
  // stays as the error value; otherwise the longer string is pushed above it.
  if (isLua(ci)) {
    char buff[LUA_IDSIZE];
    int line = luaG_currentline(L, ci);
    Proto *p = ci_func(ci)->l.p;
    luaO_chunkid(buff, p->source ? getstr(p->source) : "=?", LUA_IDSIZE);
    luaO_pushfstring(L, "%s:%d: %s", buff, line, msg);
  }
}

void luaG_errormsg(lua_State *L) {
  // The error value is on top. The handler is slipped in beneath it and called with one argument
  // and one result, so what the handler returns replaces the error value before the throw.
  if (L->errfunc != 0) {
    StkId errfunc = restorestack(L, L->errfunc);
    // A handler that cannot be called gives the status for errors in error handling, with no
    // further attempt to run it.
    if (!ttisfunction(errfunc)) luaD_throw(L, LUA_ERRERR);
    setobjs2s(L->top, L->top - 1);
    setobjs2s(L->top - 1, errfunc);
    incr_top(L);
    luaD_call(L, L->top - 2, 1);
  }
  luaD_throw(L, LUA_ERRRUN);
}

void luaG_runerror(lua_State *L, const char *fmt, ...) {
  va_list argp;
  va_start(argp, fmt);
  addinfo(L, luaO_pushvfstring(L, fmt, argp));
  // Must be done here, as luaG_errormsg does not return.
  va_end(argp);
  luaG_errormsg(L);
}
