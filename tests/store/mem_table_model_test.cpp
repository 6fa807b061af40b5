// Drives the table through a long mixed sequence of changes and compares every
// walk with a plain model: the table order as a vector, the index order as a
// stable sort of it. It guards the row-by-row upkeep of the index views.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "table/mem_table.h"

namespace vidlomar {
namespace {

struct ModelRow {
    int id;
    int a;
    int b;
};

using Keys = std::vector<char>;  // 'a' and 'b'

// Compares by the first key that differs. Rows equal in every key are not less either way, as the
// sort functions require, and an empty key list makes all rows equal, so a stable sort then keeps
// the table order.
bool KeyLess(const ModelRow& x, const ModelRow& y, const Keys& keys) {
    for (const char key : keys) {
        const int vx = key == 'a' ? x.a : x.b;
        const int vy = key == 'a' ? y.a : y.b;
        if (vx != vy)
            return vx < vy;
    }
    return false;
}

class Model {
  public:
    std::vector<ModelRow> order;
    Keys sortKeys;
    bool autoSort = false;

    // Gives the position in table order, or the size of the vector if the id is absent. The test
    // passes the id of the table's current row, which the model must hold too.
    size_t Find(int id) const {
        return static_cast<size_t>(std::find_if(order.begin(), order.end(),
                                                [id](const ModelRow& r) { return r.id == id; }) -
                                   order.begin());
    }
    // Mirrors automatic sorting after one row was added or changed. The other rows must already be
    // in order, because the binary search relies on it.
    void Place(size_t p) {
        if (!autoSort || sortKeys.empty())
            return;
        // A copy is needed, since erasing the element would leave a reference pointing at another
        // row.
        const ModelRow row = order[p];
        // A row that still fits between its neighbours stays where it is, even among equals. With
        // a values 1, 2, 2, 3, changing the first to 2 leaves it in front, but changing it to 3
        // moves it behind the last 3.
        const bool fits = (p == 0 || !KeyLess(row, order[p - 1], sortKeys)) &&
                          (p + 1 == order.size() || !KeyLess(order[p + 1], row, sortKeys));
        if (fits)
            return;
        order.erase(order.begin() + static_cast<std::ptrdiff_t>(p));
        const auto at = std::upper_bound(
            order.begin(), order.end(), row,
            [&](const ModelRow& x, const ModelRow& y) { return KeyLess(x, y, sortKeys); });
        order.insert(at, row);
    }
    // Sorts a copy, so an index changes the walk but not the table order. Rows with equal keys
    // appear in table order.
    std::vector<int> Walk(const Keys& index) const {
        std::vector<ModelRow> rows = order;
        std::stable_sort(rows.begin(), rows.end(), [&](const ModelRow& x, const ModelRow& y) {
            return KeyLess(x, y, index);
        });
        std::vector<int> ids;
        for (const ModelRow& r : rows)
            ids.push_back(r.id);
        return ids;
    }
};

std::string Names(const Keys& keys) {
    std::string names;
    for (const char key : keys)
        names += std::string(names.empty() ? "" : ";") + (key == 'a' ? "A" : "B");
    return names;
}

std::vector<int> Walk(TMemTable& table) {
    std::vector<int> ids;
    for (table.First(); !table.Eof(); table.Next())
        ids.push_back(table.FieldByName("Id").AsInteger());
    return ids;
}

TEST(MemTableModel, WalksMatchAPlainModelThroughMixedChanges) {
    TMemTable table;
    table.AddField("Id", TFieldType::Integer);
    table.AddField("A", TFieldType::Integer);
    table.AddField("B", TFieldType::Integer);
    table.Open();
    Model model;
    const std::vector<Keys> indexes = {{}, {'a'}, {'a', 'b'}, {'b'}, {'b', 'a'}};
    Keys index;
    // The fixed seed repeats the same sequence on each run, so a reported step can be reproduced.
    // Taking the remainder avoids the library distributions, whose results differ between
    // implementations.
    std::mt19937 random(7);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int nextId = 1;

    for (int step = 0; step < 2000; ++step) {
        // Ids start at 1, so 0 can stand for no current row.
        const int current = table.HasCurrentRow() ? table.FieldByName("Id").AsInteger() : 0;
        const int op = pick(100);
        if (op < 35 || model.order.empty()) {
            const bool insert = op % 2 == 1 && current != 0;
            // Few distinct values make equal keys common, which is where the order of ties can go
            // wrong. Braces evaluate their parts from left to right, so the random draws keep a
            // fixed order.
            const ModelRow row{nextId++, pick(5), pick(3)};
            insert ? table.Insert() : table.Append();
            table.FieldByName("Id").SetInteger(row.id);
            table.FieldByName("A").SetInteger(row.a);
            table.FieldByName("B").SetInteger(row.b);
            table.Post();
            // Insert puts the row before the current one in table order, whatever index is active;
            // Append puts it at the end.
            const size_t at = insert ? model.Find(current) : model.order.size();
            model.order.insert(model.order.begin() + static_cast<std::ptrdiff_t>(at), row);
            model.Place(at);
        } else if (op < 55 && current != 0) {
            const size_t at = model.Find(current);
            table.Edit();
            model.order[at].a = pick(5);
            table.FieldByName("A").SetInteger(model.order[at].a);
            table.Post();
            model.Place(at);
        } else if (op < 65 && current != 0) {
            table.Delete();
            // Uses the id read before the deletion, because the table has moved off that row by
            // now.
            model.order.erase(model.order.begin() +
                              static_cast<std::ptrdiff_t>(model.Find(current)));
        } else if (op < 85) {
            // Move somewhere in the walk.
            const int steps = pick(4);
            pick(2) ? table.First() : table.Last();
            for (int i = 0; i < steps; ++i)
                pick(2) ? table.Next() : table.Prior();
        } else if (op < 95) {
            index = indexes[static_cast<size_t>(pick(static_cast<int>(indexes.size())))];
            table.SetIndexFieldNames(Names(index));
        } else {
            // Skips entry 0, the empty key list, so there is always a key to sort on.
            model.sortKeys =
                indexes[static_cast<size_t>(1 + pick(static_cast<int>(indexes.size()) - 1))];
            table.SortOn(Names(model.sortKeys));
            std::stable_sort(model.order.begin(), model.order.end(),
                             [&](const ModelRow& x, const ModelRow& y) {
                                 return KeyLess(x, y, model.sortKeys);
                             });
            // Stays off for the first 700 steps so that unsorted table orders are covered too. It
            // is switched on right after a sort, which gives Place the ordered rows it needs, and
            // is not switched off again.
            model.autoSort = model.autoSort || step > 700;
            table.SetAutoSort(model.autoSort);
        }
        // Walking moves the cursor; put it back so the next step acts where it was.
        const TBookmark mark = table.GetBookmark();
        // Stops at the first mismatch, as later steps would only repeat the same difference.
        ASSERT_EQ(Walk(table), model.Walk(index)) << "after step " << step << " (op " << op << ")";
        if (table.BookmarkValid(mark))
            table.GotoBookmark(mark);
    }
}

}  // namespace
}  // namespace vidlomar
