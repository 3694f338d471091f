#include "App/app/modules/touch_live_view/live_contact_list_model.h"

#include <algorithm>

namespace tavrix {

int LiveContactListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant LiveContactListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const Row& row = m_rows[size_t(index.row())];
    switch (role) {
    case IdRole:
        return row.id;
    case PxRole:
        return row.px;
    case PyRole:
        return row.py;
    case ColourRole:
        return row.colour;
    case OpacityRole:
        return row.opacity;
    case DownRole:
        return row.down;
    default:
        return {};
    }
}

QHash<int, QByteArray> LiveContactListModel::roleNames() const
{
    return {{IdRole, "contactId"},  {PxRole, "px"},        {PyRole, "py"},
            {ColourRole, "colour"}, {OpacityRole, "fade"}, {DownRole, "down"}};
}

void LiveContactListModel::replace(std::vector<Row> rows)
{
    const bool sameContacts = rows.size() == m_rows.size()
        && std::equal(rows.begin(), rows.end(), m_rows.begin(),
                      [](const Row& a, const Row& b) { return a.id == b.id; });
    if (!sameContacts) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    if (rows == m_rows)
        return;
    m_rows = std::move(rows);
    emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}

}  // namespace tavrix
