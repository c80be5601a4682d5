#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

class Dataset;

// Cell drawing of a prescription's item grid: an item the prescriber suspended (`SUSPENSO`
// "S") is written in red; the `ESTADO` cell shows the allergy ("A") or high-alert ("V") picture
// and each dose cell `OK1` to `OK12` the picture of its state ("N", "H", "S", "C") instead of
// the letter. Any other value shows nothing. The pictures are drawn here, so they look the same
// whatever icon theme the workstation has.
//
//   itens->setItemDelegate(new ItensPrescricaoDelegate(l.ListaPrescricaoItem, itens));
class ItensPrescricaoDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ItensPrescricaoDelegate(Dataset &itens, QObject *parent = nullptr);

    // The picture of a value of `campo` ("ESTADO" or "OK1".."OK12"); null when it has none.
    static QIcon figura(const QString &campo, const QString &valor);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QString campoDaColuna(const QModelIndex &index) const;
    QString valorNaLinha(int linha, const QString &campo) const;

    Dataset &m_itens;
};
