#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The texts of the prescription sheet's rows and headings, as pure functions of the stored
// values, so the sheet and the item sheet compose them alike and tests read them directly.
namespace TextosPrescricao {

// One medication line of a prescription (NOTAMED2, with its kit's antibiotic flag).
struct LinhaMedicacao {
    int numero = 0; // the row number printed in front of the text
    QString A_KITS;
    QString MEDICAMENT;
    QString POSOLOGIA;
    QVariant QUANTIDADE; // null reads as 0
    QString VIA;
    QString DILUENTE;
    QString SENECESSARIO;
    QString SUSPENSO;
    QDateTime SUSPENSO_DATA;
    QString OBS;
    QString COMPACIENTE;
};

// Installation wordings of the medication sentence.
struct OpcoesMedicacao {
    // "USO:" before the units, and single units written " 1 und., ".
    bool unidade = false;
    // Items outside the catalogue get no " (N.P.)".
    bool semMarcaNaoPadrao = false;
};

// "se necessário, " for an if-necessary line whose dosage does not say so already.
QString SeNecessario(const LinhaMedicacao &l);
// The sentence of drug, units, dosage, route and diluent, before it is trimmed.
QString FraseMedicacao(const LinhaMedicacao &l, const OpcoesMedicacao &o);
// The row's whole text: the sentence trimmed without a trailing comma, the non-standard mark,
// the note, `antibiotico` (ContagemAntibiotico, empty for other kits), the suspension and
// "c/ Paciente".
QString TextoMedicacao(const LinhaMedicacao &l, const OpcoesMedicacao &o, const QString &antibiotico = {});

// The pharmacy copy's shorter sentence: no unit wording, and the route is absent only when it
// is exactly one blank.
QString FraseMedicacaoItens(const LinhaMedicacao &l);
// The pharmacy copy's row: the sentence trimmed without a trailing comma, " (N.P.)" for an
// item outside the catalogue and the note.
QString TextoMedicacaoItens(const LinhaMedicacao &l);
// The quantity of a kit component for the day: the prescribed units times the doses a day of
// the dosage.
int ResumoItens(int quantidadeTotal, const QString &posologia);

// ", D0:" for a course that starts on the prescription's day; else ", D" + k + " - D0:" and the
// first day of the unbroken run of days before the prescription. `diasAnteriores` are the
// earlier days the same kit was prescribed, newest first.
QString ContagemAntibiotico(const QDate &prescricao, const QList<QDate> &diasAnteriores);

// ", (Suspenso dd/mm às hh)"; empty without a date.
QString SufixoSuspensao(const QDateTime &suspensoData);
// Whether a row whose item text is `texto` continues the item above it (two leading blanks).
bool Continuacao(const QString &texto);
// The rule above row `indice` of `textos` (item texts of the section in print order).
bool RegraTopo(const QStringList &textos, int indice);

// The twelve hour headings: from `inicio` ("24" reads as 0), `k` hours apart ("1" in the
// company's `intervaloprescricao` gives 1, else 2, or 3 with nutrition), eight with nutrition.
QStringList HorasCabecalho(int inicio, const QString &intervalo, bool nutricao);
int PassoHoras(const QString &intervalo, bool nutricao);
// The hour written in free cell `coluna` (1-based): the column's own heading hour, counted
// from `inicio`, kept as 24 (not 00) and wrapped only past it.
QString HoraCelulaLivre(int coluna, int inicio, int passo);

// "CLASSIFICAÇÃO:  AZUL" ... from CPS1.GRAVIDADE; empty for an unknown class.
QString ClassificacaoRisco(const QString &gravidade);
// The sheet's title from the prescriber's council and the prescription's flags.
QString TituloPrescricao(const QString &conselho, const QString &intercorrencia, const QString &paraCasa);
// A procedure code through the mask 99.99.999-9 (the digits it has, as far as they go).
QString CodigoAmb(const QString &codigo);
// The physiotherapy row's text with the nurse's note placed to end at column 78.
QString TextoFisioterapia(const QString &texto, const QString &obs);

// One row of the intravenous solutions (NOTAMED12).
struct LinhaSolucao {
    int numero = 0;
    QString SOLUCAO, APRESENTACAO, EQUIPO, LIVRO, OBS;
    int QUANTIDADE = 1;
};
QString TextoSolucao(const LinhaSolucao &s);

} // namespace TextosPrescricao
