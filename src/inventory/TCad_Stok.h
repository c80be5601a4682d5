#pragma once

#include "data/Dataset.h"
#include "inventory/OpcoesLista.h"
#include "ui/AcoesCadastro.h"

#include <QObject>
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>

#include <functional>

class TDados;

// "Cadastro de Estoque": the stock units of the stock database (ESTOQUE), listed whole and
// edited on their current row, with the shelf locations of each stock (LOCALIZAPROD) and the
// activation of every catalogue product in a stock. Stocks are never deleted here.
//
// Two rules hold on every assignment, defaults included: SALDONEGATIVO stamps
// DATASALDONEGATIVO with the moment, RASTREABILIDADE sets TRAVACODBARRA to "S". One-character
// flags keep only their first character, so a combo stores the first letter of its text.
class TCad_Stok : public QObject {
    Q_OBJECT
public:
    explicit TCad_Stok(TDados &dados, QObject *parent = nullptr);
    // On the running program's central data module (the screen opened from the menu).
    explicit TCad_Stok(QObject *parent = nullptr);

    static QString programa() { return QStringLiteral("Criação de Estoque"); }
    // The magenta a stock without a colour shows (0xFF00FF).
    static constexpr qint64 CorPadrao = 0xFF00FF;
    // Flags cut to one character when typed.
    static const QStringList &CamposUmCaractere();

    Dataset Estoque;
    Dataset LocalizaProd;
    AcoesCadastro Acoes;

    // Opening: the list ordered by code, the rights, the colour of the first stock.
    void Abre();
    // Activation of the window: the user's rights again.
    void Ativa();

    // Company parameter localizaProduto ("S" shows and loads the location grid).
    bool LocalizacaoVisivel() const { return m_localiza; }
    // "Preço Custo" for military companies or when matmedCpsSUS is "S"; else "OPME".
    QString CaptionOPME() const;

    // The colour box: the current stock's COR, magenta when empty or not a whole number;
    // the window writes the user's choice here, and the save stores it in COR.
    qint64 CorSelecionada = CorPadrao;

    // F6: asks "Ir Para" / "Codigo..." and moves to that stock.
    void IrPara();
    bool IrParaCodigo(const QString &texto);
    // Title click on the list: orders by `origem` ("ESTOQUE.A_NOME"), ascending first.
    void OrdenaPor(const QString &origem);
    // "Ativar Todos produtos pro Estoque" for the current stock.
    void AtivaTodosProdutos();

    // The drop-downs: cost centres and suppliers by name, each as (code, name).
    using Opcoes = OpcoesLista;
    Opcoes CentrosDeCusto() const;
    Opcoes Fornecedores() const;
    // "Tipo de Saida": the texts of the combo, whose first letter is stored.
    static const QStringList &TiposSaida();

    // The print action: the groups listing, previewed or printed by the window.
    std::function<void()> imprimir;

    void EstoqueNewRecord(Dataset &ds);
    void EstoqueBeforePost(Dataset &ds);
    void EstoqueAfterPost(Dataset &ds);
    void EstoqueAfterScroll(Dataset &ds);
    void LocalizaProdNewRecord(Dataset &ds);

signals:
    void corMudou(qint64 cor);

private:
    void instalaRegrasDosCampos();
    void recarregaLocalizacao();
    int usuario() const;

    TDados &m_dados;
    bool m_localiza = false;
};
