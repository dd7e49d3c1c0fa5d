#include "ui/messages.h"

std::list<TextLinePtr> Message_List;
int Message_Scroller = 0;
int MSG_WINDOW_HANDLE = 0;

void Add_Message(const std::string& text, int style) {
  auto line = std::make_shared<TTextLine>();
  line->TextLine = text;
  line->style = style;
  Message_List.push_front(line);
  Message_Scroller += 14;
  while (Message_List.size() > static_cast<std::size_t>(MESSAGE_LOG_LINES)) Message_List.pop_back();
  MSG_WINDOW_HANDLE = 0;
}

void Reset_Messages() {
  Message_List.clear();
  Message_Scroller = 0;
  MSG_WINDOW_HANDLE = 0;
}
