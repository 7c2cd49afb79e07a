// Walks an ordered catalogue {"order": [keys], "data": {key: row}} in display order. Keys that are not
// strings, keys that "data" lacks and rows that are not objects are skipped; a section of another shape
// yields nothing.
#pragma once

#include <string>

#include "engine/base/Value.h"

template <class Fn>
void forEachCatalogueRow(const eng::Value& section, Fn&& fn) {
    const eng::Value& data = section["data"];
    if (!data.isDictionary()) return;
    for (const eng::Value& key : section["order"].arrayItems()) {
        if (!key.isString()) continue;
        const eng::Value* row = data.find(key.stringRef());
        if (row && row->isDictionary()) fn(key.stringRef(), *row);
    }
}
