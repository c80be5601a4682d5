#pragma once

#include "documento/DocumentoWindow.h"

#include <functional>
#include <optional>
#include <utility>

class BarraCadastro;
class CabecalhoDocumentoWindow;
class DBGrid;
class GradeDocumentoWindow;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TCad_SolManutencao;

// "Solictação de Manutenção": the request header over the document toolbar, the pages
// "Equipamentos" (equipment lines, the answer, the help search), "Imagens" and "Histórico".
// Rules live in TCad_SolManutencao.
class TCad_SolManutencaoWindow : public DocumentoWindow {
    Q_OBJECT
public:
    explicit TCad_SolManutencaoWindow(QWidget *parent = nullptr);
    TCad_SolManutencao *logica() const { return m_logica; }

    // Set by the program: the kit lookup with its count box (kit, count).
    static inline std::function<std::optional<std::pair<qint64, int>>(QWidget *dono)> escolheKit;
    // Set by the program: the image bank frame in `pagina` showing the documents of `chaves`
    // (new ones under the first).
    static inline std::function<void(QWidget *pagina, const QStringList &chaves)> mostraImagens;

    QTabWidget *paginas() const { return m_paginas; }
    GradeDocumentoWindow *equipamentos() const { return m_linhas; }

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void monta();
    QWidget *montaTopo(QWidget *pai);
    QWidget *montaEquipamentos(QWidget *pai);
    QWidget *montaAjuda(QWidget *pai);
    QWidget *montaHistorico(QWidget *pai);
    bool teclaLinhas(QKeyEvent *e);
    void escolheEquipamento(const QString &inicio);
    void incluiKit();
    void imprime();
    void mostraImagensAtuais();
    void mostraEstado() override;
    void mostraDados() override;
    void aoIncluir() override;

    TCad_SolManutencao *m_logica = nullptr;
    BarraCadastro *m_barra = nullptr;
    CabecalhoDocumentoWindow *m_cabecalho = nullptr;
    QTabWidget *m_paginas = nullptr;
    QTabWidget *m_subPaginas = nullptr;
    QWidget *m_paginaImagens = nullptr;
    QLabel *m_tituloImagens = nullptr;
    QComboBox *m_nomeSetor = nullptr;
    QComboBox *m_prioridade = nullptr;
    QComboBox *m_avaliacao = nullptr;
    QLabel *m_situacao = nullptr;
    QPushButton *m_irPara = nullptr;
    QPushButton *m_auditoria = nullptr;
    GradeDocumentoWindow *m_linhas = nullptr;
    QPlainTextEdit *m_resposta = nullptr;
    QLineEdit *m_textoAjuda = nullptr;
    QListWidget *m_respostas = nullptr;
    QDateEdit *m_inicio = nullptr;
    QDateEdit *m_fim = nullptr;
    QCheckBox *m_concluidas = nullptr;
    DBGrid *m_historico = nullptr;
    QPlainTextEdit *m_assuntoHistorico = nullptr;
    QPlainTextEdit *m_respostaHistorico = nullptr;
    bool m_mostrando = false;
};
