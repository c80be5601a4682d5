#pragma once

#include "data/Decimal.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class TDados;

// "Recalculo do Ponto de Pedido": the running stock's reorder point (PRODSTOK.RESUPRIMENTO),
// quantity to buy (QUANTOCOMPRAR) and last purchase price (PRECOULTCOMPRA) of a range of
// classes, optionally of a range of groups or of one product, from the consumption (exits less
// returns) of the last N days. Every input is checked before anything is written; each
// product's row is committed on its own, and a row the database refuses is named at the end
// while the others are written.
//
//   TFormCalculo1 calc(dados);
//   calc.FormActivate();                 // class and group ranges on the first and last code
//   calc.DiasConsumo = "30";
//   calc.Calcular();                     // ends with "Final de Processo"
class TFormCalculo1 : public QObject {
    Q_OBJECT
public:
    explicit TFormCalculo1(TDados &dados, QObject *parent = nullptr);
    // On the running program's central data module (the screen opened from the menu).
    explicit TFormCalculo1(QObject *parent = nullptr);

    // The inputs as typed, with their defaults.
    QString Reposicao = QStringLiteral("30");      // "Reposição p/ (n) dias"
    QString TempoReposicao = QStringLiteral("10"); // "Tempo de Reposição p/ (n) dias"
    QString DiasConsumo = QStringLiteral("90");    // "Quant. em dias de consumo p/ Calculo"
    QString Margem = QStringLiteral("10");         // "Margem de Segurança %"
    int ClasseInicial = 0, ClasseFinal = 0;
    int GrupoInicial = 0, GrupoFinal = 0;
    bool TodosGrupos = true;                       // "Todos": the group range is not applied
    QString Produto;                               // "Filtrar por Produto"

    struct Opcao {
        int codigo = 0;
        QString nome;
    };
    QList<Opcao> Classes() const;
    QList<Opcao> Grupos() const;
    // Showing: the shared program list stands on this program, where the rights of the
    // program are read.
    static inline const QString Programa = QStringLiteral("Recalculo de Ponto de Pedido");
    void FormShow();
    // Activation: the ranges go to the first and last class and group.
    void FormActivate();
    // "Todos" ticked: the group range goes back to the first and last group.
    void MarcaTodos(bool todos);

    // What the dialog shows while the run goes on, after each product.
    struct Progresso {
        qint64 numero = 0;
        QString nome;
        QDate inicio, fim;
        Decimal consumo;
    };
    std::function<void(const Progresso &)> AoProcessar;

    // The figures of one product. `ultimoPreco` is empty when it was never received here.
    struct Figuras {
        std::optional<Decimal> resuprimento; // empty: the row keeps its reorder point
        Decimal quantoComprar;
        Decimal precoUltCompra;
    };
    struct Parametros {
        long double reposicao = 30, tempo = 10, dias = 90;
        int margem = 10;
    };
    static Figuras Calcula(const Parametros &p, Decimal consumo, std::optional<Decimal> ultimoPreco);
    // Whole units, exact halves to the even neighbour.
    static Decimal ArredondaInteiro(long double valor);

    // "&Calcular". The products whose row could not be written, with the database's reason.
    struct Falha {
        qint64 produto = 0;
        QString motivo;
    };
    QList<Falha> Calcular();
    // The day the period ends on; today unless a test fixes it.
    QDate Hoje;

private:
    Parametros validaParametros() const;
    std::optional<qint64> validaProduto() const;
    QList<Opcao> opcoes(const QString &sql) const;

    TDados &m_dados;
};
