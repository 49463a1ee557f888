#pragma once
// A list control bound to one list of parts inside a record copy, with a last row ">>NEW<<".

#include <functional>
#include <string>
#include <vector>

#include <QListWidget>
#include <QObject>

#include "editors/EditorSupport.h"

class PartList : public QObject {
    Q_OBJECT
public:
    explicit PartList(QListWidget* list);

    QListWidget* List() const { return m_list; }
    virtual int Count() const = 0;
    virtual void Fill() = 0;
    virtual void Erase(int index) = 0;
    // The selected element, or -1 for ">>NEW<<" and no selection.
    int SelectedElement() const;
    // Removes the selected element; false when ">>NEW<<" or nothing is selected.
    bool RemoveSelected();
    // One tab stop, in dialog units of the list's font.
    void SetTabStop(int dialogUnits);
    // Several, for rows shown in columns.
    void SetTabStops(const QList<int>& dialogUnits);

signals:
    // A double-click, Enter or F2: the element, or -1 for a new part (also Insert).
    void editRequested(int element);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FillRows(const QStringList& rows);

private:
    QListWidget* m_list;
};

template <class V>
class CSTLListBox : public PartList {
public:
    using Element = typename V::value_type;
    using TextFn = std::function<std::string(const Element&)>;

    CSTLListBox(QListWidget* list, V& vector, TextFn text) : PartList(list), m_vector(vector), m_text(std::move(text)) {}

    int Count() const override { return static_cast<int>(m_vector.size()); }
    void Fill() override
    {
        QStringList rows;
        for (const Element& e : m_vector)
            rows << Quorvane::ToQ(m_text(e));
        FillRows(rows);
    }
    void Erase(int index) override { m_vector.erase(m_vector.begin() + index); }
    V& Vector() { return m_vector; }

    // Runs a part editor on a copy of the element (or a new part) and applies the result as the
    // record editors do: a part whose key value is set is added or replaces the element, a part
    // whose key value is cleared removes it.
    template <class EditFn, class KeyFn>
    void EditElement(int element, EditFn edit, KeyFn hasKey)
    {
        Element part = element >= 0 && element < Count() ? m_vector[element] : Element();
        const bool isNew = !(element >= 0 && element < Count());
        if (!edit(part))
            return;
        if (hasKey(part)) {
            if (isNew)
                m_vector.push_back(part);
            else
                m_vector[element] = part;
        } else if (!isNew) {
            Erase(element);
        }
        Fill();
    }

private:
    V& m_vector;
    TextFn m_text;
};
