// Pure forwarding entry points: the service entries, the in-layer service
// helpers, the callback adapters and chains, and the callback setters.
//
// Each is a tail jump to the next name through the procedure linkage table,
// so any argument list (stack arguments included) and any result pass
// through untouched and every hop stays interposable. The Fortran-convention
// service variants first replace their leading by-address arguments with the
// values behind them, at the widths the service table gives.

#include "rvn/names.h"
#include "rvn/pp.h"

#define RVN_REG_1(w) RVN_REG_##w##_1
#define RVN_REG_U64_1 "%rdi"
#define RVN_REG_U64_2 "%rsi"
#define RVN_REG_U64_3 "%rdx"
#define RVN_REG_U64_4 "%rcx"
#define RVN_REG_U64_5 "%r8"
#define RVN_REG_U64_6 "%r9"
#define RVN_REG_I32_1 "%edi"
#define RVN_REG_I32_2 "%esi"
#define RVN_REG_I32_3 "%edx"
#define RVN_REG_I32_4 "%ecx"
#define RVN_REG_I32_5 "%r8d"
#define RVN_REG_I32_6 "%r9d"
#define RVN_MOV_U64 "movq"
#define RVN_MOV_I32 "movl"

// Load argument k, of width w, through the address it holds.
#define RVN_ASM_LOAD(k, w)                                                        \
  "\t" RVN_MOV_##w " (" RVN_PP_CAT(RVN_REG_U64_, k) "), " RVN_PP_CAT(RVN_REG_##w##_, k) "\n"

#define RVN_ASM_SYM(name) ".globl " #name "\n\t.type " #name ", @function\n" #name ":\n"
#define RVN_ASM_SIZE(name) "\t.size " #name ", .-" #name "\n"
#define RVN_ASM_JMP(target) "\tjmp " #target "@PLT\n"
#define RVN_ASM_BEGIN "\t.text\n\t.p2align 4\n"

#define RVN_FORWARD(name, target) \
  asm(RVN_ASM_BEGIN RVN_ASM_SYM(name) RVN_ASM_JMP(target) RVN_ASM_SIZE(name));

// The Fortran-convention names share one body: a label and a size each.
#define RVN_ASM_SYM_OF(name, ctx) RVN_ASM_SYM(name)
#define RVN_ASM_SIZE_OF(name, ctx) RVN_ASM_SIZE(name)
#define RVN_SERV_F(name, NAME, core, ...)                                               \
  asm(RVN_ASM_BEGIN RVN_NAMES_SERV_F(RVN_ASM_SYM_OF, ~, name, NAME)                     \
      __VA_OPT__(RVN_PP_FOR_EACH_IB(RVN_ASM_LOAD, RVN_PP_NOTHING, __VA_ARGS__))         \
      RVN_ASM_JMP(core) RVN_NAMES_SERV_F(RVN_ASM_SIZE_OF, ~, name, NAME));

#define RVN_SERV(name, NAME, cname, core, ...) \
  RVN_SERV_F(name, NAME, core __VA_OPT__(, ) __VA_ARGS__) RVN_FORWARD(cname, core)
#define RVN_SERV_C(name, NAME, cname, fcore, ccore, ...) \
  RVN_SERV_F(name, NAME, fcore __VA_OPT__(, ) __VA_ARGS__) RVN_FORWARD(cname, ccore)

#include "service/service.def"
