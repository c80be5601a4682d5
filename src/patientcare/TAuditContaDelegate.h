#pragma once

#include "ui/FuncoesTela.h"

// The exit grid of the audit screen: the striped rows of every grid, with the text of the
// lines whose product class bills in the medicine group ("72140011 ") in blue, yellow on the
// selection colour of a selected row that is not focused.
class TAuditContaDelegate : public GradeZebradaDelegate {
    Q_OBJECT
public:
    using GradeZebradaDelegate::GradeZebradaDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
