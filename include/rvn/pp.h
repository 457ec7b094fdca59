/* Preprocessor iteration helpers used by the interface tables. */
#ifndef RVN_PP_H
#define RVN_PP_H

/* Operands of ## are pasted as written, without being expanded first. Used directly with
   RVN_PP_NARG(...) as second operand, this would build the token RVN_PP_FE_RVN_PP_NARG instead of
   RVN_PP_FE_2, so the loops go through RVN_PP_CAT below. */
#define RVN_PP_CAT_(a, b) a##b
/* The extra level makes the preprocessor expand a and b fully before they reach ##. With the
   arguments RVN_PP_FE_ and RVN_PP_NARG((a), (b)), the count becomes 2 first and the paste then
   gives RVN_PP_FE_2. */
#define RVN_PP_CAT(a, b) RVN_PP_CAT_(a, b)
/* Puts m in front of an already parenthesised argument list, so that the rescan sees a call: m = M
   and t = (a, b) give M (a, b). An item without its parentheses would leave two loose tokens and
   no call. The name is disabled while its own result is rescanned, so an m run through it must not
   start another loop that relies on RVN_PP_APPLY: the inner one would stay unexpanded in the
   output. */
#define RVN_PP_APPLY(m, t) m t
/* Returns its 49th argument, whatever the first 48 are. The 48 placeholders must match the highest
   count in RVN_PP_NARG and the longest step macro of every loop family; raising the limit means
   extending the placeholders, the descending list, the FE, FI, FB and FC steps and the RVN_PP_INC
   table together. */
#define RVN_PP_NARG_(_1,_2,_3,_4,_5,_6,_7,_8,_9,_10,_11,_12,_13,_14,_15,_16,_17,_18,_19,_20,_21,_22,_23,_24,_25,_26,_27,_28,_29,_30,_31,_32,_33,_34,_35,_36,_37,_38,_39,_40,_41,_42,_43,_44,_45,_46,_47,_48, n, ...) n
/* The items push the descending list to the right, so the number that lands in 49th place is their
   count. With 2 items, places 3 to 50 hold 48 down to 1, and place 49 holds 2. Commas inside an
   item's parentheses do not count. An empty list still counts as 1, because it is one empty
   argument; with 49 items the 49th item itself would come back instead of a number. The final 0
   keeps the variadic part of RVN_PP_NARG_ filled when there is a single item. */
#define RVN_PP_NARG(...) RVN_PP_NARG_(__VA_ARGS__, 48,47,46,45,44,43,42,41,40,39,38,37,36,35,34,33,32,31,30,29,28,27,26,25,24,23,22,21,20,19,18,17,16,15,14,13,12,11,10,9,8,7,6,5,4,3,2,1, 0)
/* End of the chain: the last item is applied with no s() after it, so n items get n - 1
   separators. An empty list also arrives here, as one empty x, and leaves the bare name m in the
   output. */
#define RVN_PP_FE_1(m, s, x) RVN_PP_APPLY(m, x)
/* Each step takes the first item off the list, writes the separator and hands the rest to the step
   numbered one lower. A macro is not expanded again inside its own expansion, so a loop cannot
   call itself and needs a separately named macro for each length. */
#define RVN_PP_FE_2(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_1(m, s, __VA_ARGS__)
/* With (a), (b), (c) and RVN_PP_COMMA, this step writes M (a) and a comma, RVN_PP_FE_2 writes M
   (b) and a comma, and RVN_PP_FE_1 writes M (c): M (a) , M (b) , M (c). The separator travels down
   as a name and is only called here, by s(). */
#define RVN_PP_FE_3(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_2(m, s, __VA_ARGS__)
#define RVN_PP_FE_4(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_3(m, s, __VA_ARGS__)
#define RVN_PP_FE_5(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_4(m, s, __VA_ARGS__)
#define RVN_PP_FE_6(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_5(m, s, __VA_ARGS__)
#define RVN_PP_FE_7(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_6(m, s, __VA_ARGS__)
#define RVN_PP_FE_8(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_7(m, s, __VA_ARGS__)
#define RVN_PP_FE_9(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_8(m, s, __VA_ARGS__)
#define RVN_PP_FE_10(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_9(m, s, __VA_ARGS__)
#define RVN_PP_FE_11(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_10(m, s, __VA_ARGS__)
#define RVN_PP_FE_12(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_11(m, s, __VA_ARGS__)
#define RVN_PP_FE_13(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_12(m, s, __VA_ARGS__)
#define RVN_PP_FE_14(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_13(m, s, __VA_ARGS__)
#define RVN_PP_FE_15(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_14(m, s, __VA_ARGS__)
#define RVN_PP_FE_16(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_15(m, s, __VA_ARGS__)
#define RVN_PP_FE_17(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_16(m, s, __VA_ARGS__)
#define RVN_PP_FE_18(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_17(m, s, __VA_ARGS__)
#define RVN_PP_FE_19(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_18(m, s, __VA_ARGS__)
#define RVN_PP_FE_20(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_19(m, s, __VA_ARGS__)
#define RVN_PP_FE_21(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_20(m, s, __VA_ARGS__)
#define RVN_PP_FE_22(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_21(m, s, __VA_ARGS__)
#define RVN_PP_FE_23(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_22(m, s, __VA_ARGS__)
#define RVN_PP_FE_24(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_23(m, s, __VA_ARGS__)
#define RVN_PP_FE_25(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_24(m, s, __VA_ARGS__)
#define RVN_PP_FE_26(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_25(m, s, __VA_ARGS__)
#define RVN_PP_FE_27(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_26(m, s, __VA_ARGS__)
#define RVN_PP_FE_28(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_27(m, s, __VA_ARGS__)
#define RVN_PP_FE_29(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_28(m, s, __VA_ARGS__)
#define RVN_PP_FE_30(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_29(m, s, __VA_ARGS__)
#define RVN_PP_FE_31(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_30(m, s, __VA_ARGS__)
#define RVN_PP_FE_32(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_31(m, s, __VA_ARGS__)
#define RVN_PP_FE_33(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_32(m, s, __VA_ARGS__)
#define RVN_PP_FE_34(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_33(m, s, __VA_ARGS__)
#define RVN_PP_FE_35(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_34(m, s, __VA_ARGS__)
#define RVN_PP_FE_36(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_35(m, s, __VA_ARGS__)
#define RVN_PP_FE_37(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_36(m, s, __VA_ARGS__)
#define RVN_PP_FE_38(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_37(m, s, __VA_ARGS__)
#define RVN_PP_FE_39(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_38(m, s, __VA_ARGS__)
#define RVN_PP_FE_40(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_39(m, s, __VA_ARGS__)
#define RVN_PP_FE_41(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_40(m, s, __VA_ARGS__)
#define RVN_PP_FE_42(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_41(m, s, __VA_ARGS__)
#define RVN_PP_FE_43(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_42(m, s, __VA_ARGS__)
#define RVN_PP_FE_44(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_43(m, s, __VA_ARGS__)
#define RVN_PP_FE_45(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_44(m, s, __VA_ARGS__)
#define RVN_PP_FE_46(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_45(m, s, __VA_ARGS__)
#define RVN_PP_FE_47(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_46(m, s, __VA_ARGS__)
/* Longest step of this family. The entry macro pastes the item count onto RVN_PP_FE_, so a list
   whose count has no step of that number leaves an unexpanded RVN_PP_FE_ name in the output, which
   normally shows up as a compile error where the table is used. */
#define RVN_PP_FE_48(m, s, x, ...) RVN_PP_APPLY(m, x) s() RVN_PP_FE_47(m, s, __VA_ARGS__)
/* RVN_PP_FOR_EACH(m, sep, (a), (b) ...): m applied to each parenthesised item, sep() between. */
#define RVN_PP_FOR_EACH(m, s, ...) RVN_PP_CAT(RVN_PP_FE_, RVN_PP_NARG(__VA_ARGS__))(m, s, __VA_ARGS__)
/* The item loses its parentheses inside RVN_PP_APPLY's argument, which is expanded before m is
   called, so (a, b) at position 1 reaches m as the three arguments 1, a, b. Written directly as
   m(k, RVN_PP_UNPACK x), the unpacking would count as one argument of m and a three-parameter m
   would not match. */
#define RVN_PP_FI_1(m, s, k, x) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x))
/* Besides shortening the list, the step passes on the next position. With (a, b), (c) and
   RVN_PP_COMMA, starting from 1, the result is M (1, a, b) , M (2, c). */
#define RVN_PP_FI_2(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_1(m, s, RVN_PP_INC(k), __VA_ARGS__)
/* RVN_PP_INC(k) is expanded to a plain number as it enters the next step, so the positions do not
   pile up as nested calls, and m may use k with ## once it has it: for three items k is 1 here, 2
   in RVN_PP_FI_2 and 3 in RVN_PP_FI_1. */
#define RVN_PP_FI_3(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_2(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_4(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_3(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_5(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_4(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_6(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_5(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_7(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_6(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_8(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_7(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_9(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_8(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_10(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_9(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_11(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_10(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_12(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_11(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_13(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_12(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_14(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_13(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_15(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_14(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_16(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_15(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_17(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_16(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_18(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_17(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_19(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_18(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_20(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_19(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_21(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_20(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_22(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_21(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_23(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_22(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_24(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_23(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_25(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_24(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_26(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_25(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_27(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_26(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_28(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_27(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_29(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_28(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_30(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_29(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_31(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_30(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_32(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_31(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_33(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_32(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_34(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_33(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_35(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_34(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_36(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_35(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_37(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_36(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_38(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_37(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_39(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_38(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_40(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_39(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_41(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_40(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_42(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_41(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_43(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_42(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_44(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_43(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_45(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_44(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_46(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_45(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FI_47(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_46(m, s, RVN_PP_INC(k), __VA_ARGS__)
/* The number in the macro's name is how many items remain, while k is the position counted from
   the front, so the two run in opposite directions: this step handles position 1 of 48, and
   RVN_PP_FI_1 at the end of the same chain handles position 48. */
#define RVN_PP_FI_48(m, s, k, x, ...) RVN_PP_APPLY(m, (k, RVN_PP_UNPACK x)) s() RVN_PP_FI_47(m, s, RVN_PP_INC(k), __VA_ARGS__)
/* Written in front of a parenthesised list, it strips the outer parentheses: RVN_PP_UNPACK (a, b)
   becomes a, b, and RVN_PP_UNPACK () becomes nothing. The commas it releases separate arguments
   only for a macro that is called after this expansion, so its users pass the result through one
   more macro level. */
#define RVN_PP_UNPACK(...) __VA_ARGS__
/* Macro expansion has no arithmetic outside #if, so the successor is looked up by pasting k onto a
   table name: 2 selects RVN_PP_INC_2, which is 3. k has to expand to a plain decimal number that
   the table covers; k + 1 or a parenthesised number does not paste to an entry. */
#define RVN_PP_INC(k) RVN_PP_CAT(RVN_PP_INC_, k)
/* The entries are single number tokens, not expressions such as 0 + 1, because each result is
   pasted again by the next RVN_PP_INC and may be pasted by the caller's macro. */
#define RVN_PP_INC_0 1
#define RVN_PP_INC_1 2
#define RVN_PP_INC_2 3
#define RVN_PP_INC_3 4
#define RVN_PP_INC_4 5
#define RVN_PP_INC_5 6
#define RVN_PP_INC_6 7
#define RVN_PP_INC_7 8
#define RVN_PP_INC_8 9
#define RVN_PP_INC_9 10
#define RVN_PP_INC_10 11
#define RVN_PP_INC_11 12
#define RVN_PP_INC_12 13
#define RVN_PP_INC_13 14
#define RVN_PP_INC_14 15
#define RVN_PP_INC_15 16
#define RVN_PP_INC_16 17
#define RVN_PP_INC_17 18
#define RVN_PP_INC_18 19
#define RVN_PP_INC_19 20
#define RVN_PP_INC_20 21
#define RVN_PP_INC_21 22
#define RVN_PP_INC_22 23
#define RVN_PP_INC_23 24
#define RVN_PP_INC_24 25
#define RVN_PP_INC_25 26
#define RVN_PP_INC_26 27
#define RVN_PP_INC_27 28
#define RVN_PP_INC_28 29
#define RVN_PP_INC_29 30
#define RVN_PP_INC_30 31
#define RVN_PP_INC_31 32
#define RVN_PP_INC_32 33
#define RVN_PP_INC_33 34
#define RVN_PP_INC_34 35
#define RVN_PP_INC_35 36
#define RVN_PP_INC_36 37
#define RVN_PP_INC_37 38
#define RVN_PP_INC_38 39
#define RVN_PP_INC_39 40
#define RVN_PP_INC_40 41
#define RVN_PP_INC_41 42
#define RVN_PP_INC_42 43
#define RVN_PP_INC_43 44
#define RVN_PP_INC_44 45
#define RVN_PP_INC_45 46
#define RVN_PP_INC_46 47
/* A loop of 48 items that starts at position 1 takes its last step here, from 47 to 48. The table
   has to reach at least this far for the FI and FB steps above and below it to number their
   longest lists. */
#define RVN_PP_INC_47 48
#define RVN_PP_INC_48 49
/* RVN_PP_FOR_EACH_I(m, sep, (a), (b) ...): m(position, item contents...) with 1-based positions. */
#define RVN_PP_FOR_EACH_I(m, s, ...) RVN_PP_CAT(RVN_PP_FI_, RVN_PP_NARG(__VA_ARGS__))(m, s, 1, __VA_ARGS__)
/* The item is handed over as it stands, without RVN_PP_APPLY or RVN_PP_UNPACK, so m always
   receives two arguments here: a gives m(1, a), and an item that has parentheses keeps them, as in
   m(1, (a, b)). */
#define RVN_PP_FB_1(m, s, k, x) m(k, x)
/* With a, b and RVN_PP_COMMA the result is M(1, a) , M(2, b). Items pass through several macro
   levels before m sees them, so an item that is itself the name of an object-like macro arrives
   already replaced, even if m then pastes it with ##. */
#define RVN_PP_FB_2(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_1(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_3(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_2(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_4(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_3(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_5(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_4(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_6(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_5(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_7(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_6(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_8(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_7(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_9(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_8(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_10(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_9(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_11(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_10(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_12(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_11(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_13(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_12(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_14(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_13(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_15(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_14(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_16(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_15(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_17(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_16(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_18(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_17(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_19(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_18(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_20(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_19(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_21(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_20(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_22(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_21(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_23(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_22(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_24(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_23(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_25(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_24(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_26(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_25(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_27(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_26(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_28(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_27(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_29(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_28(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_30(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_29(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_31(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_30(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_32(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_31(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_33(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_32(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_34(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_33(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_35(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_34(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_36(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_35(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_37(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_36(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_38(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_37(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_39(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_38(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_40(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_39(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_41(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_40(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_42(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_41(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_43(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_42(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_44(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_43(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_45(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_44(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_46(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_45(m, s, RVN_PP_INC(k), __VA_ARGS__)
#define RVN_PP_FB_47(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_46(m, s, RVN_PP_INC(k), __VA_ARGS__)
/* Since items are bare here, every top-level comma starts a new one: a, b, c fills three
   positions, while the same text in the parenthesised families would be a single item (a, b, c). */
#define RVN_PP_FB_48(m, s, k, x, ...) m(k, x) s() RVN_PP_FB_47(m, s, RVN_PP_INC(k), __VA_ARGS__)
/* RVN_PP_FOR_EACH_IB(m, sep, a, b ...): m(position, item) over bare items. */
#define RVN_PP_FOR_EACH_IB(m, s, ...) RVN_PP_CAT(RVN_PP_FB_, RVN_PP_NARG(__VA_ARGS__))(m, s, 1, __VA_ARGS__)
/* RVN_PP_FOR_EACH_C(m, ctx, sep, (a, b), (c, d) ...): m(ctx, a, b) for each item, sep() between. */
#define RVN_PP_FC_1(m, c, s, x) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x))
/* The context c goes to each call unchanged, ahead of the item's own contents. With context d and
   RVN_PP_NOTHING, the items (I, n), (CE, a) give M (d, I, n) M (d, CE, a). A context of several
   values has to stay in parentheses, otherwise its commas shift the arguments that follow. */
#define RVN_PP_FC_2(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_1(m, c, s, __VA_ARGS__)
/* The context stands before the separator in this family, whereas the FI and FB steps have the
   separator second and the position third. Swapping c and s still expands, but calls the context
   as the separator. */
#define RVN_PP_FC_3(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_2(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_4(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_3(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_5(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_4(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_6(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_5(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_7(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_6(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_8(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_7(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_9(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_8(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_10(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_9(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_11(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_10(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_12(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_11(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_13(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_12(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_14(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_13(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_15(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_14(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_16(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_15(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_17(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_16(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_18(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_17(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_19(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_18(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_20(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_19(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_21(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_20(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_22(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_21(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_23(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_22(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_24(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_23(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_25(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_24(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_26(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_25(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_27(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_26(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_28(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_27(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_29(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_28(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_30(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_29(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_31(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_30(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_32(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_31(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_33(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_32(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_34(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_33(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_35(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_34(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_36(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_35(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_37(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_36(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_38(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_37(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_39(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_38(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_40(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_39(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_41(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_40(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_42(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_41(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_43(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_42(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_44(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_43(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_45(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_44(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_46(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_45(m, c, s, __VA_ARGS__)
#define RVN_PP_FC_47(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_46(m, c, s, __VA_ARGS__)
/* Length limit for one parameter list: the routine rows of lapacke_kinds.h run their ARGS and
   WARGS lists through this family one list at a time, so 48 bounds each list and not their sum. */
#define RVN_PP_FC_48(m, c, s, x, ...) RVN_PP_APPLY(m, (c, RVN_PP_UNPACK x)) s() RVN_PP_FC_47(m, c, s, __VA_ARGS__)
/* Only the items are counted; m, c and s stay outside the variadic part. An empty list counts as 1
   and would call m with the context and one empty argument, which is why the parameter-list macros
   of lapacke_kinds.h wrap this call in __VA_OPT__. */
#define RVN_PP_FOR_EACH_C(m, c, s, ...) RVN_PP_CAT(RVN_PP_FC_, RVN_PP_NARG(__VA_ARGS__))(m, c, s, __VA_ARGS__)
/* A bare comma cannot be passed as a macro argument, since it would split the list. As a
   function-like macro, the name travels through the steps as one token and turns into a comma only
   where a step writes s(). */
#define RVN_PP_COMMA() ,
/* For lists whose m writes its own punctuation, such as RVN_LKR_P_, which begins each parameter
   with a comma. It has to be a callable macro: an empty argument in place of s would leave a stray
   () between the items. */
#define RVN_PP_NOTHING()

#endif
