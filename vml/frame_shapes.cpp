// The out-of-line path of the table-index notice.

#include "frame_shapes.hpp"

namespace rvn::vml {

void notice() {
  const int32_t status = RVN_VML_STATUS_INDEX_NOTICE;
  VMLSETERRSTATUS_(&status);
}

}  // namespace rvn::vml
