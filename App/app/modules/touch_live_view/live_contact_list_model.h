#pragma once
// The contacts of the live touch view as QML draws them: one row per contact,
// placed in fractions of the panel picture, in its colour and opacity. Rows
// are replaced in place while the same contacts stay, so a moving finger
// moves its dot instead of making a new one.

#include <QAbstractListModel>
#include <QColor>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tavrix {

class LiveContactListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a part of TouchLiveViewModel")

public:
    struct Row {
        int id = 0;
        double px = 0.0;  // 0..1 across the picture
        double py = 0.0;  // 0..1 down the picture
        QColor colour;
        double opacity = 1.0;
        bool down = false;

        bool operator==(const Row&) const = default;
    };
    enum Role { IdRole = Qt::UserRole + 1, PxRole, PyRole, ColourRole, OpacityRole, DownRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void replace(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return m_rows; }

private:
    std::vector<Row> m_rows;
};

}  // namespace tavrix
