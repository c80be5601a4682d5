#pragma once

#include "data/Decimal.h"
#include "data/Query.h"
#include "lookups/IndiceNomes.h"
#include "ui/ConsultaIncremental.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class TDados;
class Transaction;

// The procedure and fee picker of the kit lines ("Consulta de Procedimentos/Taxas"): the main
// database's services (SERVICOS, or the plan's own list SERVICOSCONVENIO when the plan bills
// from a mixed table) of the procedure table, the fee table or both, for the health plan the
// central data module stands on, 51 at a time.
//
// A text of digits searches AMB codes (behind the SUS group code for plans grouped as SUS); a
// text beginning with "%" searches description, alias and mnemonic at once; other texts start
// at the column the list is ordered by (or search the three columns for both tables). The
// service-type box and the open patient account's plan kind narrow every search. Typed text
// is bound as a parameter, with the same matching. The three-column searches of SERVICOS read
// only the services the name index offers (IndiceNomes); the plan's own list is searched by
// its SQL.
//
// One instance for the run: the price date, the search mode, the table kind, the type filter
// and "Mostrar Valores" are kept between showings.
//
//   dados.Convenio().locate("CONVENIO", convenioDaLinha);
//   if (c.ShowModalParts() == 1)
//       linha.fieldByName("A_CODAMB").setValue(c.CodigoAMB());
class TConsultaProc : public ConsultaIncremental {
    Q_OBJECT
public:
    static constexpr int IntervaloTimer = 100;
    static constexpr int LinhasPorBusca = 51;

    enum ModoBusca { PorNome = 0, PorApelido = 1, PorMinemonico = 2 };
    enum TipoTabela { Ambas = 0, Honorarios = 1, Taxas = 2 };

    // The " Tipo " box: "Todos", then one item per service type (its first letter).
    static const QStringList &itensTipo();
    // The account-kind condition for a patient account's CODIGOPLA.
    static QString filtroPlano(const QVariant &codigoPla);

    // `buscaprocedimento`: the workstation's initial search mode (user.ini).
    TConsultaProc(Transaction &TransFatura, TDados &dados, int buscaprocedimento = 0, QObject *parent = nullptr);

    QDate DataProc;
    QString TeclaInicial;
    QString w_CampoGrupo = QStringLiteral("GRUPO");
    int Tipo = 0;
    bool MostrarValores = false;
    std::function<int()> exibeModal;

    ModoBusca modoBusca() const { return m_modo; }
    TipoTabela tipoTabela() const { return m_tipoTabela; }
    bool tabelaMista() const { return m_mista; }
    bool grupoVisivel() const { return m_grupoVisivel; }
    // The column that shows the name: A_NOME, or APELIDO in alias mode.
    QString campoNome() const { return m_modo == PorApelido ? QStringLiteral("APELIDO") : QStringLiteral("A_NOME"); }
    const QString &banner() const { return m_banner; }
    const QString &rotuloBusca() const { return m_rotuloBusca; }
    const QString &filtroConta() const { return m_filtroConta; }
    const QString &textoBusca() const { return m_texto; }

    int ShowModalParts();
    // The chosen row's AMB code; empty when the list is empty.
    QString CodigoAMB() const;
    int CodigoServ() const;
    // The service's value for the current plan (valorambexato: value, film, assistants, size).
    Decimal TotalGeral(int codigoServ, const QString &codigoAmb);

    void FormActivate();
    void w_BuscaChange(const QString &texto);
    bool w_BuscaKeyPress(QChar tecla);
    void w_BuscaEnter();
    void Timer1Timer() override;
    void w_BuscaSeta(bool paraCima);
    void TipoBuscaClick(ModoBusca modo);
    void TipoTabelaClick(TipoTabela tipo);
    void MostrarValoresClick(bool marcado);
    // A title click: `campo` the column's field, `titulo` its caption.
    void DBGrid1TitleClick(const QString &campo, const QString &titulo);
    void DBGrid1CellClick();
    void FormClose();

signals:
    void textoBuscaDefinido(const QString &texto);
    void colunasMudaram();

private:
    void montaOrigem(bool distinto);
    void montaOrdem();
    void montaBanner();
    QString condicaoTabela(bool ambas) const;
    void abre();
    bool buscaPeloIndice(const QString &linha, const QString &padrao);
    void QueryCalcFields(Dataset &ds);

    Transaction &m_tr;
    TDados &m_dados;
    ModoBusca m_modo = PorNome;
    TipoTabela m_tipoTabela = Ambas;
    bool m_mista = false;
    bool m_grupoSus = false;
    bool m_grupoVisivel = false;
    int m_convenio = 0;
    QString m_plano = QStringLiteral("1");
    QString m_banner;
    QString m_rotuloBusca;
    QString m_filtroConta;
    QString m_texto;
    QVariantMap m_valores;
    Query m_valor;
    UsoIndiceNomes m_indice;
};
