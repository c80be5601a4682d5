#pragma once

#include "report/Report.h"

#include <QString>
#include <QStringList>

class TDados;

// The compounding label of one phase of an oncology protocol (Letter paper, three labels
// across): the company, the patient, each drug with its dose and volume, the total volume,
// route, treatment, infusion time, who compounded it, the pharmacist responsible and when it
// was prepared. Tprescricaoquimio fills it; the responsible lines keep the last label's text
// until they are given again.
class TEtiqueta_quimio : public Report {
public:
    explicit TEtiqueta_quimio(TDados *dados = nullptr);

    QString Empresa;
    QString Paciente, Mae, Nascimento, Registro, Prontuario;
    QStringList Medicamentos;
    QString VT;
    QString Via, Tratamento, TempoInfusao;
    QString RespManip = QStringLiteral("Resp Manip.:");
    QString FarmResp = QStringLiteral("Farm Resp.:");

private:
    TDados *m_dados;
};
