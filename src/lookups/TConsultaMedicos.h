#pragma once

#include "data/Dataset.h"
#include "lookups/IndiceNomes.h"
#include "ui/ConsultaIncremental.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

class Transaction;

// The professional pick-list: every professional of a known specialty as a card (photo, name
// with council registration and CPF, specialties, phones, group and service flags), found by
// name, narrowed to a professional group and to active professionals. The caller shows it and
// on result 1 reads A_MEDICOS() (the code as text).
//
// The search is that of the other lookups with its own rule (partialSearch): a partial search
// turns the first three blanks into "%%" and a leading "%" sends the text as typed. Values are
// bound as parameters; a search line equal to the one shown runs no query. Partial searches
// read only the professionals the name index offers (IndiceNomes), first page first.
//
// The photos come from the images database ("medicos" + code, "FOTO"); without that database
// every card shows the placeholder.
//
//   if (medicos.Show() == 1)
//       codigo = medicos.A_MEDICOS().toInt();
class TConsultaMedicos : public ConsultaIncremental {
    Q_OBJECT
public:
    static constexpr int IntervaloTimer = 75;
    static constexpr int AlturaLinha = 48;
    static constexpr int LinhasPorBusca = 9;

    TConsultaMedicos(Transaction &TransFatura, Transaction *TransImagens, QObject *parent = nullptr);
    // The professional whose code the user typed, by the column `campo` names (empty: the code);
    // nothing when there is none. Any other column is refused.
    static std::optional<QVariantMap> Descreve(Transaction &tr, const QString &campo, const QVariant &chave);
    ~TConsultaMedicos() override;

    // "Todos" and the professional groups in name order, read at creation.
    const QStringList &gruposProfissionais() const { return m_grupos; }

    QString TipoProfissional = QStringLiteral("Todos");
    bool SoAtivos = true;
    bool BuscaParcial = false;
    std::function<int()> exibeModal;

    // Reopens the list as it stands and shows the window.
    int Show();
    // The current row's code as text; nothing when the list is empty.
    QVariant A_MEDICOS() const;

    // The WHERE line and its bound values for a text, the boxes and the group.
    struct Condicao {
        QString linha;
        QString busca;
        QString grupo;
        bool operator==(const Condicao &) const = default;
    };
    static Condicao montaCondicao(const QString &texto, bool parcial, bool soAtivos, const QString &grupo);
    // A phone as the cards show it: "(00)00000-0000" filled from the left with its digits.
    static QString formataTelefone(const QString &telefone);

    // The photo of a row's professional: nothing when there is no photo row (the card shows
    // the placeholder); the stored bytes otherwise, which may be empty or unreadable.
    std::optional<QByteArray> foto(int linha);
    // The professional's active specialties, joined by ", " and cut to 200 characters.
    QString especialidades(qlonglong codigo);

    const QString &textoBusca() const { return m_texto; }

    void FormActivate();
    void w_BuscaChange(const QString &texto);
    bool w_BuscaKeyPress(QChar tecla);
    void Timer1Timer() override;
    void TipoProfissionalChange(const QString &grupo);
    // Up in the grid: the name just before the search text goes into the box.
    void DBGrid1KeyUp();
    // The current row changed; the grid had the focus or not.
    void linhaAlterada(bool gradeComFoco);
    void SpeedButton2Click();
    void DBGrid1TitleClick();
    void FormClose();

signals:
    void textoBuscaDefinido(const QString &texto);

private:
    void aplicaCondicao();
    void abre();
    bool buscaPeloIndice();

    Transaction &m_transFatura;
    Transaction *m_transImagens;
    QStringList m_grupos;
    QString m_texto;
    Condicao m_condicao;
    QHash<qlonglong, QString> m_especialidades;
    QHash<qlonglong, std::optional<QByteArray>> m_fotos;
    UsoIndiceNomes m_indice;
};
