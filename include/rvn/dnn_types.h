/* Status values of the neural-network entries. */
#ifndef RVN_DNN_TYPES_H
#define RVN_DNN_TYPES_H

enum {
  RVN_DNN_SUCCESS = 0,
  RVN_DNN_E_INCORRECT_INPUT_PARAMETER = -1,
  RVN_DNN_E_MEMORY_ERROR = -2,
  RVN_DNN_E_UNIMPLEMENTED = -127
};

#endif
