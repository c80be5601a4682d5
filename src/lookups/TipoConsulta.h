#pragma once

#include "lookups/IndiceNomes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

// The kinds of the generic lookup dialog as data: one row per kind (and per variant of a kind
// that a show method builds differently), one row per show method and one per result property.
// TConsulta reads nothing else to know a kind: its SQL lines, which line the activation, the
// search, the sort and the active-only box rewrite, its grid columns and its results.
//
// SQL lines never hold typed text. A search line is a template: "{op}" becomes ">=" or "LIKE",
// "{busca}" the upper-cased search parameter and "{texto}" the parameter as typed. Values that
// callers or shared datasets give (a sector, a procedure code, the current health plan) are
// ":NAME" parameters that TConsulta binds (see TConsulta::valorParametro).

enum class BancoConsulta { Fatura, Patrim };

// The dataset the grid shows: the kind's own query, the patient list or a shared dataset of
// the central data module.
enum class FonteConsulta { Query1, Query2, Precos, TabSus };

enum class TipoResultado { Inteiro, Texto, Real };

struct ColunaConsulta {
    QString campo{};
    QString titulo{};
    int largura = 0; // 0: the grid's own width
};

// The kind of `rotulo` with `variante` in a lookup's kinds; without such a variant, the plain kind.
template <class Tipo>
const Tipo *TipoDoRotulo(const std::vector<Tipo> &tipos, const QString &rotulo, const QString &variante)
{
    for (const Tipo &t : tipos)
        if (t.rotulo == rotulo && t.variante == variante)
            return &t;
    if (!variante.isEmpty())
        return TipoDoRotulo(tipos, rotulo, QString());
    return nullptr;
}

// A row of a kind table that is another row seen by another show method, written as that row
// (its kind label and variant) and what differs. VariantesResolvidas turns it into the whole row.
template <class Tipo>
struct BaseDaVariante {
    QString rotulo{}; // empty: the row is written out whole
    QString variante{};
    std::function<void(Tipo &)> difere{};
};

// The rows of a kind table with every variant written as differences made whole: a copy of its
// base row under the variant's label and variant, the differences applied. The base is a row
// written out whole; a base missing from the table is a fault of the table.
template <class Tipo>
std::vector<Tipo> VariantesResolvidas(std::vector<Tipo> linhas)
{
    const std::vector<Tipo> escritas = linhas;
    for (Tipo &v : linhas) {
        if (v.base.rotulo.isEmpty())
            continue;
        const auto b = std::find_if(escritas.begin(), escritas.end(), [&](const Tipo &t) {
            return t.base.rotulo.isEmpty() && t.rotulo == v.base.rotulo && t.variante == v.base.variante;
        });
        if (b == escritas.end())
            qFatal("kind table: %s/%s has no base row %s/%s", qPrintable(v.rotulo), qPrintable(v.variante),
                   qPrintable(v.base.rotulo), qPrintable(v.base.variante));
        Tipo inteira = *b;
        inteira.rotulo = v.rotulo;
        inteira.variante = v.variante;
        if (v.base.difere)
            v.base.difere(inteira);
        v = std::move(inteira);
    }
    return linhas;
}

struct TipoConsulta {
    QString rotulo{};   // the kind label, exactly as callers write it
    QString variante{}; // empty for the kind's own show method; "ModalParts" and others
    BaseDaVariante<TipoConsulta> base{};
    QString titulo{};
    BancoConsulta banco = BancoConsulta::Fatura;
    FonteConsulta fonte = FonteConsulta::Query1;
    QStringList linhas{};
    // The line the activation writes again (-1: none) and its text; with ativacaoCompleta the
    // activation writes the whole text of `linhas` instead.
    int linhaAtivacao = -1;
    QString textoAtivacao{};
    bool ativacaoCompleta = false;
    // The line the search replaces with the template `busca` (-1: typing only re-runs the list).
    int linhaBusca = -1;
    QString busca{};
    // The wildcard goes before the text only.
    bool curingaSoAntes = false;
    // The line a click on a column title replaces with "ORDER BY" and the column (-1: none).
    int linhaOrdem = -1;
    // The line written from the active-only box: `textoSoAtivo` when checked, empty when not.
    int linhaSoAtivo = -1;
    QString textoSoAtivo{};
    QList<ColunaConsulta> colunas{};
    // Grid in the editing set (cells editable, no row selection).
    bool edicao = false;
    // Search box turns typed letters into capitals (for the rest of the run).
    bool maiusculas = false;
    // While the sort line begins with `ordemAlternativa`, activation and search use the
    // alternative texts (a list sorted by code is searched by code).
    QString ordemAlternativa{};
    QString ativacaoAlternativa{};
    QString buscaAlternativa{};
    // Shows the "go to the register" box (nothing reads it).
    bool irParaTela = false;
    // Shows the quantity panel and draws in red the kits that hold an inactive product.
    bool kit = false;
    // When this parameter has no value the show method builds `varianteSemParametro` instead.
    QString parametroExigido{};
    QString varianteSemParametro{};
    // Contains searches of a large table go through its name index (none: the SQL alone),
    // the search line narrowed to the keys it offers in the column `chaveIndice`.
    const IndiceNomes::Tabela &(*indice)() = nullptr;
    QString chaveIndice{};
};

// A show method: which kind (and variant) it builds, and whether it builds whatever the kind
// label holds ("always") or only when the label names its kind.
struct MetodoConsulta {
    QString metodo{};
    QString rotulo{};
    QString variante{};
    bool sempre = false;
};

// How a result property is written before showing.
enum class EscritorResultado { Ignora, LocalizaPrecos, LocalizaTabSus };

struct ResultadoConsulta {
    QString propriedade{};
    QString rotulo{};
    QString variante{}; // empty: any variant of the kind
    FonteConsulta fonte = FonteConsulta::Query1;
    QString campo{};    // empty: computed (the council code)
    TipoResultado tipo = TipoResultado::Inteiro;
    bool fecha = false; // reading closes the dataset
    EscritorResultado escritor = EscritorResultado::Ignora;
    // How the key column is named in a condition, where its select name is an alias or
    // ambiguous; empty: the column itself.
    QString expressaoChave{};
};

namespace TiposConsulta {

const std::vector<TipoConsulta> &tipos();
// Builds the rows of tipos() (TiposConsultaTabela.cpp).
std::vector<TipoConsulta> criaTabelaDeTipos();
const std::vector<MetodoConsulta> &metodos();
const std::vector<ResultadoConsulta> &resultados();

// The kind row of a label and variant, exact match; nullptr when none.
const TipoConsulta *tipo(const QString &rotulo, const QString &variante = {});
const MetodoConsulta *metodo(const QString &nome);
const ResultadoConsulta *resultado(const QString &propriedade);
// The result a confirmed choice of this kind gives when the caller names none.
const ResultadoConsulta *resultadoPadrao(const QString &rotulo, const QString &variante = {});
// The show method that opens a kind: its own, else "ShowModalParts".
QString metodoDoTipo(const QString &rotulo);

// The council code of a requesting professional's council type; empty for any other text.
QString codigoConselho(const QString &tipoConselho);

} // namespace TiposConsulta
