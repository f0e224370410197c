#include "ui/simple_resource_text_setter.h"

#include <optional>

#include "platform/log.h"
#include "platform/ui.h"
#include "ui/texts.h"

namespace cr {

void SimpleResourceTextSetter::Start() {
    const std::optional<std::string> value = Texts::ForProperty(textToSet);
    // A misspelt name keeps the caption the scene wrote, so the screen still reads sensibly.
    if (!value) {
        log::Line("no property for: " + textToSet);
        return;
    }
    Text* caption = Object().GetComponent<Text>();
    if (!caption) {
        log::Line("no text element for: " + textToSet + " on " + Object().Name());
        return;
    }
    caption->text = colonAtTheEnd ? *value + ":" : *value;
}

}  // namespace cr
