// Stand-in until the information panel lands: nothing is drawn yet.
#include "items/item_query.h"

int Attach_Query_To_Mouse(const ItemPtr&, int) {
  return 0;
}
