// Item templates by catalog entry: each catalog name is the template "Item/<name>".
#pragma once

#include <string>

#include "data/ItemData.h"
#include "engine/core/Templates.h"

namespace engine {
class GameObject;
}

struct ItemTemplates {
    static std::string TemplateName(const ItemData& item) { return "Item/" + item.name; }
    static engine::GameObject* Instantiate(const ItemData& item, engine::Transform* parent = nullptr) {
        return engine::Templates::Instantiate(TemplateName(item), parent, false);
    }
};
