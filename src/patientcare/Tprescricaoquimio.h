#pragma once

#include "data/Dataset.h"
#include "patientcare/TEtiqueta_quimio.h"

#include <QDate>
#include <QString>

class TDados;
class Transaction;

// "Pacientes da Quimioterapia": the drug lines of the oncology protocols that have an
// administration day on the chosen day, the protocol's prescription page on the hospital's web
// server, and the compounding label of a line's protocol phase. Reads the main database and the
// stock catalogue; writes nothing. The exit screen opens it modally.
//
//   Tprescricaoquimio tela(sgbd.TransFatura(), sgbd.TransZelva(), &dados);
//   tela.Data = QDate::currentDate();
//   tela.ProcessarConsultaClick();
//   if (tela.ImprimirEtiquetaClick()) preview(tela.Etiqueta);
class Tprescricaoquimio {
public:
    Tprescricaoquimio(Transaction &fatura, Transaction &zelva, TDados *dados = nullptr);
    // On the running program's connections (the screen opened from the menu).
    Tprescricaoquimio();

    Dataset TABELA;
    TEtiqueta_quimio Etiqueta;

    QDate Data{2022, 1, 1};
    QString NomePaciente; // "Nome completo do Paciente"
    QString Atendimento;  // "N° do Atendimento"

    // "Processar Consulta": the day's lines, then the typed patient and attendance located.
    void ProcessarConsultaClick();
    // Double-click: the protocol's oncology prescription page, at config.ini [main] ipweb.
    void DBGrid1DblClick();
    // "Imprimir Etiqueta": composes the label of the current line's protocol phase and asks who
    // is responsible; false when there is no line.
    bool ImprimirEtiquetaClick();

private:
    std::optional<double> fatorDiluicao(int pacote);
    void responsavel(const QString &pergunta, const QString &rotulo, QString &linha);

    Transaction &m_fatura;
    Transaction &m_zelva;
};
